/*
 * Compile-time checks only: a platform with other widths fails to build instead of misreading
 * data.
 */
#include "platform/core/Types.h"

static_assert(sizeof(BOOL) == 4 && sizeof(DWORD) == 4 && sizeof(LONG) == 4,
              "file and message layouts rely on 32-bit BOOL, DWORD and LONG");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*),
              "message parameters carry pointers");
