#pragma once
// Forms by class name, and the one place where forms are shown modally.
//
// Every form that the main menu (or another form) opens by name has a creator
// registered under its class name: CriarFormulario("TfrmConsCategoria", owner)
// builds it as the menu does; the arguments a record form takes (its id, ...)
// go in `args`. Each subsystem has its registration routine
// (RegistrarFormulariosCatalogo ...); the program installs the one routine that
// runs them all (app/RegistroFormularios.h). Tests register what they need or
// replace a registration to put a stand-in in place.
//
// ExibirModal is the one way a form is shown modally (QDialog::exec). Tests
// install their own exibidor (kvtest::ModalScript), which drives the form
// through its handlers instead of waiting for a user, so nothing blocks. Either
// way the form first gets its show event, so its FormShow has run once when the
// exibidor receives it.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

using CriadorFormulario = std::function<std::unique_ptr<QDialog>(QWidget* owner, const QVariantList& args)>;

// The program's registration of the forms, run the first time a name is looked
// up (again after another one is installed).
void DefinirRegistroFormularios(std::function<void()> registrar);
// Registers (or replaces) the creator of a class name.
void RegistrarFormulario(const QString& classe, CriadorFormulario criador);
// Replaces the creator and returns the one it replaced (empty when none), so a
// test can put it back.
CriadorFormulario SubstituirFormulario(const QString& classe, CriadorFormulario criador);
bool FormularioRegistrado(const QString& classe);
QStringList FormulariosRegistrados();
// Builds the form; raises std::runtime_error for a class with no creator.
std::unique_ptr<QDialog> CriarFormulario(const QString& classe, QWidget* owner, const QVariantList& args = {});

// Shows the form modally and returns its result (the QDialog result code).
int ExibirModal(QDialog& formulario);
using ExibidorModal = std::function<int(QDialog& formulario)>;
// Installs the exibidor (empty: QDialog::exec) and returns the previous one.
ExibidorModal DefinirExibidorModal(ExibidorModal exibidor);
