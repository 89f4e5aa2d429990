#pragma once
// The closings reach the fiscal generators through this header: GerarNFCe,
// GerarCFe and TextoRetornoSAT live in the fiscal emission below the closings.
#include "fiscal/emission/GeradoresFiscais.h"

