#!/usr/bin/env bash
# Makes the Debian package from a built tree, installs it with apt, runs the installed programs'
# --version and --help, checks what the package holds, and removes it again.
#
#   scripts/check-package.sh [BUILD_DIR]   (default build; needs root or sudo)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
fail() { echo "check-package: $*" >&2; exit 1; }

rm -f "$build"/brenvale_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/brenvale_*.deb)
echo "check-package: $(basename "$package"): $(dpkg-deb -f "$package" Depends)"

# Removed again whatever happens below.
trap '$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q brenvale >/dev/null 2>&1 || true' EXIT
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$package" >/dev/null
for file in /usr/bin/brenvale /usr/bin/brenvale-cli /usr/share/applications/brenvale.desktop \
    /usr/share/icons/hicolor/scalable/apps/brenvale.svg /usr/share/icons/hicolor/48x48/apps/brenvale.png \
    /usr/share/man/man1/brenvale-cli.1.gz /usr/share/man/man1/brenvale.1.gz \
    /usr/share/bash-completion/completions/brenvale-cli /usr/share/metainfo/org.brenvale.Brenvale.metainfo.xml; do
    dpkg -S "$file" >/dev/null 2>&1 || fail "the package does not hold $file"
done
# The guide, in the documentation folder the build was configured with.
dpkg -L brenvale | grep -q '^/usr/share/doc/.*/BrenvaleGuide\.html$' || fail "the package does not hold the user guide"
version=$(/usr/bin/brenvale-cli --version)
[[ $version == "brenvale-cli "* ]] || fail "installed brenvale-cli --version printed '$version'"
/usr/bin/brenvale-cli --help | grep -q '^Commands:' || fail "installed brenvale-cli --help lists no commands"
/usr/bin/brenvale --version | grep -q '^brenvale ' || fail "installed brenvale --version failed"

$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q brenvale >/dev/null
trap - EXIT
[ ! -e /usr/bin/brenvale-cli ] || fail "/usr/bin/brenvale-cli is still there after the removal"
echo "check-package: installed, ran $version, removed"
