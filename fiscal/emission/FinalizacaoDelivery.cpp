/*
 * Defines the single process-wide switch, initially off, that FinalizacaoDeliveryAtiva turns on
 * and off.
 */
#include "fiscal/emission/FinalizacaoDelivery.h"

bool bFinalizacaoDelivery = false;
