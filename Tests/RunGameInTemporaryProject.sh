#!/bin/sh
# Runs the game in a project folder of its own under /tmp that reads the shipped Content/ and Config/ through
# links, so that the run writes nothing into the source tree; the folder is removed afterwards. The run is headless,
# so it opens no window and is never heard.
# Usage: RunGameInTemporaryProject.sh SOURCE_DIR GAME [ARGUMENT...]. Prints what the game prints and exits with
# its exit code.
source=$1
game=$2
shift 2
project=$(mktemp -d "${TMPDIR:-/tmp}/yorl-game-XXXXXX") || exit 1
ln -s "$source/Content" "$source/Config" "$project/"
"$game" -project="$project" -headless "$@"
code=$?
rm -rf "$project"
exit $code
