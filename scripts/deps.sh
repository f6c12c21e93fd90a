#!/bin/sh
# Installs the Debian packages the build, the content tools and the tests need.
# Idempotent: quiet and quick when everything is already there.
set -e

PACKAGES="
cmake ninja-build g++ pkg-config make
libsdl2-dev libsdl2-mixer-dev
libjpeg62-turbo-dev
libminizip-dev zlib1g-dev
libopenmpt-dev
libcurl4-openssl-dev
libfltk1.3-dev
libfreetype-dev fonts-dejavu-core
libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth xdotool xfonts-base
libpixman-1-dev
python3
"
# Installed without their recommendations: xdg-utils recommends a terminal and a Perl stack
# that the game never uses (it only runs xdg-open).
PACKAGES_BARE="
xdg-utils
"

missing=""
missing_bare=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
for p in $PACKAGES_BARE; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing_bare="$missing_bare $p"
    fi
done

[ -z "$missing$missing_bare" ] && exit 0

SUDO=""
if [ "$(id -u)" != "0" ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "deps.sh: missing packages:$missing$missing_bare (run as root to install them)" >&2
        exit 1
    fi
fi

echo "deps.sh: installing$missing$missing_bare"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
[ -z "$missing" ] || $SUDO apt-get install -y -qq $missing >/dev/null
# shellcheck disable=SC2086
[ -z "$missing_bare" ] || $SUDO apt-get install -y -qq --no-install-recommends $missing_bare >/dev/null
