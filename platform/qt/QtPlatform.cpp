#include "platform/qt/QtPlatform.h"
