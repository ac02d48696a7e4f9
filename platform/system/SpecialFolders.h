#pragma once
// The folders the program asks the shell for, on XDG conventions. Paths come back without
// a trailing "/"; a folder that has no counterpart here comes back empty.

#include "platform/core/AnsiString.h"

// The shell's folder ids (CSIDL) the program uses.
enum : int {
    CSIDL_PERSONAL = 5,          // documents: XDG_DOCUMENTS_DIR, else ~/Documents
    CSIDL_FAVORITES = 6,         // none
    CSIDL_STARTMENU = 11,        // none
    CSIDL_DESKTOPDIRECTORY = 16, // XDG_DESKTOP_DIR, else ~/Desktop
    CSIDL_DRIVES = 17,           // virtual folder: none
    CSIDL_APPDATA = 26,          // $XDG_CONFIG_HOME, else ~/.config
    CSIDL_LOCAL_APPDATA = 28,    // $XDG_DATA_HOME, else ~/.local/share
    CSIDL_COMMON_APPDATA = 35,   // first entry of $XDG_CONFIG_DIRS, else /etc/xdg
    CSIDL_SYSTEM = 37,           // none
    CSIDL_PROGRAM_FILES = 38,    // /opt
    CSIDL_MYPICTURES = 39,       // XDG_PICTURES_DIR, else ~/Pictures
    CSIDL_PROFILE = 40,          // $HOME
    CSIDL_PROGRAM_FILESX86 = 42, // none
};

// The folder of a CSIDL id; empty for ids without a counterpart.
AnsiString GetSpecialFolderPath(int csidl);

AnsiString GetHomeFolder();       // $HOME, else the password database's entry
AnsiString GetConfigHome();       // $XDG_CONFIG_HOME, else ~/.config
AnsiString GetDataHome();         // $XDG_DATA_HOME, else ~/.local/share
AnsiString GetCommonConfigDir();  // first entry of $XDG_CONFIG_DIRS, else /etc/xdg
AnsiString GetTempFolder();       // $TMPDIR, else /tmp

// A folder of user-dirs.dirs ("XDG_DOCUMENTS_DIR"); fallbackName below the home folder
// when the file does not name it.
AnsiString GetXdgUserDir(const char* key, const char* fallbackName);
// The value of key in the text of a user-dirs.dirs file, "$HOME" replaced by home; empty
// when the text does not hold it.
AnsiString ParseXdgUserDirs(const AnsiString& text, const char* key, const AnsiString& home);

// The running executable (/proc/self/exe, or the launcher the program was started by, see
// SetProgramPath) and its folder.
AnsiString GetProgramPath();
AnsiString GetProgramFolder();
// The file the program was started as, in place of the executable; empty: the executable.
void SetProgramPath(const AnsiString& path);

// The machine's host name; empty when it cannot be read.
AnsiString GetHostName();
