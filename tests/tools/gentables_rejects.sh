#!/usr/bin/env bash
# gentables refuses a table file it cannot turn into one array per group of frames: it must exit
# with an error and name the file and line of the fault.
# usage: gentables_rejects.sh GENTABLES FIXTURE-FOLDER WORK-FOLDER
set -u
gentables=$1
fixtures=$2
work=$3
mkdir -p "$work"

# table file | the one line gentables must print
cases=(
  "frames_out_of_order.txt|frames_out_of_order.txt:2: error: art/dot3.txt is frame 3 of 'dot', but frame 2 comes next"
  "first_frame_missing.txt|first_frame_missing.txt:1: error: art/dot2.txt is frame 2 of 'dot', but frame 1 comes first"
  "frames_apart.txt|frames_apart.txt:3: error: art/dot2.txt does not follow art/dot1.txt (line 1): the frames of 'dot' must stand together"
  "frames_of_two_sizes.txt|frames_of_two_sizes.txt:2: error: art/step2.txt is 3 x 1, but the frames of 'step' are 2 x 1 (line 1)"
  "frames_of_two_heights.txt|frames_of_two_heights.txt:2: error: art/tall2.txt is 2 x 2, but the frames of 'tall' are 2 x 1 (line 1)"
  "picture_of_wrong_size.txt|picture_of_wrong_size.txt:2: error: art/bar.txt: row 1 is 4 pixels wide, expected 3"
  "name_taken.txt|name_taken.txt:2: error: the name 'bar' is already taken at line 1"
  "not_an_integer.txt|not_an_integer.txt:1: error: not an integer: 5x"
)

status=0
for entry in "${cases[@]}"; do
  table=${entry%%|*}
  want=${entry#*|}
  got=$(cd "$fixtures" && "$gentables" "$table" testData "$work/out.cpp" "$work/out.h" playden::test_art 2>&1)
  code=$?
  if [ $code -eq 0 ] || [ "$got" != "$want" ]; then
    echo "$table: exit status $code, printed:"
    echo "  $got"
    echo "expected a failure printing:"
    echo "  $want"
    status=1
  fi
done
[ $status -eq 0 ] && echo "gentables rejects all ${#cases[@]} bad table files with their file and line"
exit $status
