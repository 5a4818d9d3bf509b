#pragma once
// The batch screen: a list of table files, filled one file at a time, with
// all tables of a folder or by dropping files on it, and three actions over
// the whole list: merge the tables into one CSV file, compute the means of
// each, split each as a NonEDA table.

#include <gtkmm/liststore.h>

#include <string>
#include <vector>

#include "Interface/GUI.h"

namespace svx {

// Builds the batch page with an empty list and shows it through the
// navigation operation under the title "Tabellen vereinigen".
void uiMergeTables(const SwitchScreen& switchScreen);

// The paths of the list, first row to last, as they were added.
std::vector<std::string> listedFiles(const Glib::RefPtr<Gtk::ListStore>& store);
// Appends a path as the last row.
void appendListedFile(const Glib::RefPtr<Gtk::ListStore>& store, const std::string& path);
// The add-folder button's work for a chosen file: every .xls and .csv entry
// of its folder is appended, in listing order; the folder's entries and the
// paths added are written to standard output, one line each.
void addTablesOfFolder(const Glib::RefPtr<Gtk::ListStore>& store, const std::string& chosen);

// The merge button's work: asks for the output name, then merges and writes
// (an empty list only writes the empty-list notice to standard output).
void mergeListedTables(const Glib::RefPtr<Gtk::ListStore>& store);

}  // namespace svx
