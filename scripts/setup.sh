# Sourced by ./run and ./test: installs the Debian packages that are missing, then configures
# and builds the release preset.
set -euo pipefail

zam_packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev)
# Only ./test needs these: the install tests validate the AppStream metainfo, build the Debian
# package (its library dependencies come from dpkg-shlibdeps), check it with lintian and render
# its manual page with man.
zam_test_packages=(appstream dpkg-dev lintian man-db)

zam_install_missing() {
    local missing=()
    for package in "${zam_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zam_build() {
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)"
}
