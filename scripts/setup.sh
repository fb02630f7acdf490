# Shared by scripts/run and scripts/test: install what the build, the program and
# the tests need from Debian, then configure and build. Sourced, not run.

MIRELO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MIRELO_BUILD=${MIRELO_BUILD:-$MIRELO_ROOT/build}

MIRELO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  poppler-utils time strace
  cups printer-driver-cups-pdf
  qt6-translations-l10n
  desktop-file-utils man-db dpkg-dev file lintian appstream
  clang-format
)

mirelo_install_packages() {
  local missing=() p node=()
  # The test suite checks the electronic referrals with tools/fhircheck, which
  # runs on node and npm. Debian's are installed only where they are missing:
  # a machine with a node of its own keeps it (Debian's npm conflicts with it).
  command -v node >/dev/null || node+=(nodejs)
  command -v npm >/dev/null || node+=(npm)
  for p in "${MIRELO_PACKAGES[@]}" "${node[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
      echo "apt-get could not install: ${missing[*]}" >&2; return 1; }
  else
    echo "These Debian packages are missing. Install them, then run this again:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

# mirelo_build [extra cmake args...]: a build folder keeps the type it was
# configured with (Release by default) unless the arguments name another.
mirelo_build() {
  cmake -S "$MIRELO_ROOT" -B "$MIRELO_BUILD" -G Ninja "$@" &&
  cmake --build "$MIRELO_BUILD" --parallel "$(nproc)"
}
