// Reading files from a folder is the hosts' work, out of program code's reach.
#include "services/host/folder_files.h"
