# Sourced by scripts/run and scripts/test: installs the Debian packages that
# are missing (apt-get, through sudo when not root). Idempotent.
svx_install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

SVX_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libgtkmm-2.4-dev)
SVX_TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth python3 python3-xlrd python3-xlwt xdotool locales)
