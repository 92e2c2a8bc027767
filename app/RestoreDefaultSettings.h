#pragma once

// The system command 恢复默认设置: after the user agrees, deletes the
// user's settings files from the config folder so that the next start uses
// the defaults. Watch lists, the server list, the menu and the colour
// schemes stay.
void RestoreDefaultSettings();
