#!/usr/bin/env bash
# Placeholder demo until the contents window lands.
set -euo pipefail
bin=$1
echo "TAVNIX built in $bin"
ls "$bin"
