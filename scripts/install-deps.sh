#!/usr/bin/env bash
# Installs everything seaimport needs to build, test and run its demo on Debian 12.
# Does nothing, and needs no network or root, when every package is already installed.
set -euo pipefail

readonly PACKAGES=(
  build-essential cmake ninja-build
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  unixodbc unixodbc-dev tdsodbc freetds-bin odbc-postgresql
  libgtest-dev googletest
  postgresql-15 libpq-dev pkg-config sqlite3 libsqlite3-dev
  fonts-noto-cjk xvfb xauth tzdata
)

# dpkg-query lists the known packages with their state and stays silent about unknown ones.
installed=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null |
  awk '$1 == "installed" { printf "%s ", $2 }' || true)"
missing=()
for package in "${PACKAGES[@]}"; do
  if [[ $installed != *" $package "* ]]; then
    missing+=("$package")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all packages are installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
