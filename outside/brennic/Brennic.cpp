#include "outside/brennic/Brennic.h"

void CBrennic::Initial() {}

void CBrennic::Release() {}
