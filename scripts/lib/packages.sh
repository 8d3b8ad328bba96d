# Installs the Debian packages the project needs, only those that are missing.
# Sourced by scripts/test and scripts/run.

TARNWICK_PACKAGES=(cmake make g++ pkg-config zlib1g-dev clang-format clang-tidy git qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
                   librsvg2-bin desktop-file-utils appstream shared-mime-info file groff-base
                   dpkg-dev)

tarnwick_install_missing() {
    local missing=()
    local package
    for package in "${TARNWICK_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
