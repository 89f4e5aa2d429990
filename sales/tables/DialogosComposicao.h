#pragma once
// The composition dialogs' readers moved down to the sale entry, so the
// counter screen reaches them too.
#include "sales/entry/DialogosComposicao.h"
