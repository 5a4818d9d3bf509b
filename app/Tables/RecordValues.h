#pragma once
// The values of one measure's record (the row of its values table after the
// onset), each a number or absent.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace svx {

// The values of one record, each a number or absent. A values table has a
// handful of columns: the first kInline values stand inside the record
// itself, as plain numbers beside a mask of the present ones, so reading a
// row's records touches no further memory, loading a record allocates
// nothing and a record stays small (a subject's table holds one per event and
// measure). Absent values after those need no room either (a sheet's rows
// often end in blank cells); a list with a number past kInline lives in a
// heap block of its own.
class RecordValues {
public:
    using value_type = std::optional<double>;
    static constexpr std::size_t kInline = 4;

    // Reads the values by position; a value is handed out, not referred to.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = RecordValues::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        const_iterator(const RecordValues* values, std::size_t at) : values_(values), at_(at) {}
        value_type operator*() const { return (*values_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.values_ == b.values_ && a.at_ == b.at_;
        }

    private:
        const RecordValues* values_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = const_iterator;

    RecordValues() = default;
    RecordValues(std::initializer_list<value_type> values) : RecordValues(values.begin(), values.end()) {}
    RecordValues(const std::vector<value_type>& values)  // NOLINT: a list of values is a value list
        : RecordValues(values.data(), values.data() + values.size()) {}
    RecordValues(const value_type* first, const value_type* last) {
        for (; first != last; ++first) push_back(*first);
    }

    // A moved-from list is empty.
    RecordValues(const RecordValues& o) : size_(o.size_), present_(o.present_) {
        if (o.spilled())
            more_ = new std::vector<value_type>(*o.more_);
        else
            inline_ = o.inline_;
    }
    RecordValues& operator=(const RecordValues& o) {
        if (this != &o) *this = RecordValues(o);
        return *this;
    }
    RecordValues(RecordValues&& o) noexcept { take(o); }
    RecordValues& operator=(RecordValues&& o) noexcept {
        if (this != &o) {
            release();
            take(o);
        }
        return *this;
    }
    ~RecordValues() { release(); }

    void push_back(const value_type& v) {
        if (v)
            push_back(*v);
        else
            pushAbsent();
    }
    // A number, written in place: building a whole optional first and
    // copying it costs a stall on every value.
    void push_back(double x) {
        if (!spilled() && size_ < kInline) {
            inline_[size_] = x;
            present_ |= 1u << size_;
        } else {
            spill();
            more_->emplace_back(x);
        }
        ++size_;
    }
    void pushAbsent() {
        if (spilled())
            more_->emplace_back(std::nullopt);
        else if (size_ < kInline)
            inline_[size_] = 0.0;
        ++size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Whether the i-th value (i below size()) is a number, written to x.
    bool read(std::size_t i, double& x) const {
        if (spilled()) {
            const value_type& v = (*more_)[i];
            if (v) x = *v;
            return v.has_value();
        }
        if (i >= kInline) return false;
        x = inline_[i];
        return ((present_ >> i) & 1u) != 0;
    }
    value_type operator[](std::size_t i) const {
        double x = 0.0;
        if (read(i, x)) return x;
        return std::nullopt;
    }
    value_type front() const { return (*this)[0]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

    // Equal values in equal order; numbers compare numerically.
    friend bool operator==(const RecordValues& a, const RecordValues& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const RecordValues& a, const std::vector<value_type>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // Set in present_ while the values stand in the heap block `more_`
    // (once there, they stay there).
    static constexpr std::uint32_t kSpilled = 1u << 31;
    bool spilled() const { return (present_ & kSpilled) != 0; }

    void spill() {
        if (spilled()) return;
        auto more = std::make_unique<std::vector<value_type>>();
        more->reserve(std::max<std::size_t>(size_ + 1, kInline * 2));
        for (std::size_t i = 0; i < size_; ++i) {
            const bool present = i < kInline && ((present_ >> i) & 1u) != 0;
            more->push_back(present ? value_type(inline_[i]) : std::nullopt);
        }
        more_ = more.release();
        present_ = kSpilled;
    }
    void release() noexcept {
        if (spilled()) delete more_;
        size_ = 0;
        present_ = 0;
    }
    // The values of o, which is left empty.
    void take(RecordValues& o) noexcept {
        size_ = o.size_;
        present_ = o.present_;
        if (o.spilled())
            more_ = o.more_;
        else
            inline_ = o.inline_;
        o.size_ = 0;
        o.present_ = 0;
    }

    std::uint32_t size_ = 0;
    std::uint32_t present_ = 0;  // bit i: inline_[i] is a number (while inline; none past kInline); kSpilled
    // The values while there are at most kInline, or all of them once a
    // number stands past kInline: a record holds one or the other.
    union {
        std::array<double, kInline> inline_{};
        std::vector<value_type>* more_;
    };
};

}  // namespace svx
