/*
 * Defines the single session record shared through the extern declaration.
 */
#include "shell/Projeto.h"

TProjeto Projeto;
