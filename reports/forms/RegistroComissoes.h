#pragma once
// Registers the per-person sales and commission reports (waiters, sellers,
// guides and the guide's consumption entry, the commission change log).
void RegistrarFormulariosComissoes();
