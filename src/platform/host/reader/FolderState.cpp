#include "FolderState.h"

#include <fcntl.h>

#include "HostFacts.h"

FolderState FolderStateOf(const struct statx& st) {
    FolderState state;
    state.Id = {VolumeOf(st), st.stx_ino};
    state.Removed = st.stx_nlink == 0;
    state.Modified = st.stx_mtime;
    state.Changed = st.stx_ctime;
    state.Mode = st.stx_mode;
    state.Size = st.stx_size;
    return state;
}

bool StatFolder(int fd, FolderState& state) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kFolderStateMask, &st) != 0) {
        return false;
    }
    state = FolderStateOf(st);
    return true;
}
