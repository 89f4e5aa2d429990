#pragma once
// The forms of Kestrova in the form factory: each subsystem's registration
// routine, run once the first time a form is looked up by name.
void RegistrarFormulariosKestrova();
