#pragma once
// The closings reach the fiscal generators through this header: GerarNFCe,
// GerarCFe and TextoRetornoSAT live in the fiscal emission below the closings,
// and so does the check of the NFC-e set-up (NFCe.h).
#include "fiscal/emission/GeradoresFiscais.h"
#include "fiscal/emission/NFCe.h"

