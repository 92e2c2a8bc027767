#include "engine/DefaultView.h"

IMPLEMENT_DYNCREATE(CDefaultView, CQuoteView)
