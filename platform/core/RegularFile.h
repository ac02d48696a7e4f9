#pragma once
// Opens an existing regular file (access: O_RDONLY, O_WRONLY or O_RDWR; O_CLOEXEC is added)
// without ever waiting: opening a named pipe would wait for its other end. Any other kind
// of entry fails with errno EISDIR (a folder) or ENXIO (pipe, socket, device), as the
// system itself refuses a socket. -1 on failure, errno set.
int OpenRegularFile(const char* path, int access);
