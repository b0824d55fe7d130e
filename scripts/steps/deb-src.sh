#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes Debian's source packages of bookworm main reachable for `apt-get source`, adding a
# deb-src entry when none is there, and refreshes the package lists once after adding it.
set -euo pipefail
if grep -rqsE '^\s*(deb-src\s|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "No deb-src entry for bookworm main; as root, add one and run apt-get update."
    exit 1
fi
# The lock that deps.sh takes: scripts run side by side take apt's lists in turn.
exec 9>/var/lock/vilor3-apt.lock
flock 9
# Another script may have added the entry while this one waited.
if [ ! -e /etc/apt/sources.list.d/vilor3-deb-src.sources ]; then
    cat >/etc/apt/sources.list.d/vilor3-deb-src.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    apt-get -o DPkg::Lock::Timeout=600 update
fi
