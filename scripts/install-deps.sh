#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need. Idempotent, and quiet when
# everything is there already.
set -euo pipefail

PAQUETES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-svg-dev qt6-charts-dev qt6-webengine-dev libqt6opengl6-dev libqt6sql6-mysql libsqlite3-dev libgl-dev
  libssl-dev
  python3-aiosmtpd openssl
  mariadb-server
  libgtest-dev libgmock-dev googletest libbenchmark-dev sqlite3
  libxlsxwriter-dev libzint-dev libzbar-dev libcurl4-openssl-dev
  python3 poppler-utils python3-openpyxl zbar-tools fonts-liberation2 fonts-lato
  iso-codes
  p7zip-full python3
  python3-stdnum
  libxml2-dev libxmlsec1-dev libxmlsec1-openssl xmlsec1 libxml2-utils openssl
  zlib1g-dev
  libpodofo-dev
  libshp-dev python3-dbfread
  libzip-dev libfreexl-dev python3-xlwt
  python3-pyftpdlib python3-openssl
  libcups2-dev cups cups-client cups-ipp-utils printer-driver-cups-pdf
  desktop-file-utils dpkg-dev file lintian appstream x11-utils
  xvfb openbox adwaita-qt6
  locales tzdata
)

faltan=()
for p in "${PAQUETES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltan+=("$p")
  fi
done

if [ ${#faltan[@]} -gt 0 ]; then
  echo "Installing: ${faltan[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${faltan[@]}" >/dev/null
fi

# The suite runs in the users' world (Europe/Madrid, es_ES.UTF-8): the Spanish locale must exist.
if ! locale -a 2>/dev/null | grep -qix 'es_ES\.utf-\?8'; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO localedef -i es_ES -c -f UTF-8 -A /usr/share/locale/locale.alias es_ES.UTF-8
fi
