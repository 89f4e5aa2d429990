#pragma once
// The older edits' CharCase: what is typed into the edit becomes upper case.
class QLineEdit;

void MaiusculasAoDigitar(QLineEdit* edit);
