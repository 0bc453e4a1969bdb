#!/usr/bin/env bash
# The desktop entry and the AppStream metadata validate as software centres read them.
set -euo pipefail
source_dir=$1
desktop-file-validate "$source_dir/res/brenvale.desktop"
appstreamcli validate --no-net "$source_dir/res/org.brenvale.Brenvale.metainfo.xml"
# The metadata launches the desktop entry that is installed.
grep -q '<launchable type="desktop-id">brenvale.desktop</launchable>' "$source_dir/res/org.brenvale.Brenvale.metainfo.xml"
