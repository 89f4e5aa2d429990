/*
 * Fills the form factory with a creator for each catalogue dialog, keyed by the dialog's class
 * name. Two templates build nearly all the creators: lista passes a form its owner and nothing
 * else, cadastro also passes the record id read from the first argument. Nothing is built at
 * registration; a dialog comes into being when its creator is called by name. RegistroProduto.cpp
 * relies on these names when it opens the category, unit and supplier forms from a product, so
 * registration has to run before that.
 */
#include "catalog/RegistroFormularios.h"

#include "catalog/AmbientesMesa.h"
#include "catalog/Bairros.h"
#include "catalog/Categorias.h"
#include "catalog/Clientes.h"
#include "catalog/Composicoes.h"
#include "catalog/ConfiguracaoRevenda.h"
#include "catalog/FormasPagamento.h"
#include "catalog/Fornecedores.h"
#include "catalog/ImportadorClientes.h"
#include "catalog/ImportadorProdutos.h"
#include "catalog/Kits.h"
#include "catalog/MotivosCancelamento.h"
#include "catalog/Ncm.h"
#include "catalog/Opcionais.h"
#include "catalog/Pacotes.h"
#include "catalog/Promocoes.h"
#include "catalog/SetoresEstoque.h"
#include "catalog/TfrmCadProdutoLoja.h"
#include "catalog/TfrmConsultarProdutos.h"
#include "catalog/TfrmDetalheProduto.h"
#include "catalog/TfrmEtiquetaProduto.h"
#include "catalog/TfrmAjusteestoque.h"
#include "catalog/TfrmAtualizarFiscal.h"
#include "catalog/TfrmProdutoDuplicar.h"
#include "catalog/TfrmProdutoGrade.h"
#include "catalog/TfrmProdutoReajustePreco.h"
#include "catalog/Unidades.h"
#include "catalog/Usuarios.h"
#include "catalog/UsuariosTerceiros.h"
#include "catalog/Vales.h"
#include "shell/forms/FormFactory.h"

namespace {

// A list opened by the menu: the owner is all it needs.
template <typename F>
CriadorFormulario lista() {
  // The argument list is left unnamed because F takes only its owner: whatever a caller passes
  // here is dropped. The stated return type converts the unique_ptr<F> into the
  // unique_ptr<QDialog> that the creators hand over, ownership included.
  return [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> { return std::make_unique<F>(owner); };
}

// A record form: the first argument is the record's id (0: a new record).
template <typename F>
CriadorFormulario cadastro() {
  // value(0) on an empty list gives an invalid QVariant, and toInt turns that into 0, so a missing
  // argument opens a new record instead of failing. For example {57} opens record 57, while {} and
  // {0} both open a new one.
  return [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
    return std::make_unique<F>(owner, args.value(0).toInt());
  };
}

}  // namespace

// The strings are the contract with callers, who look forms up by text: renaming a class without
// its string, or the reverse, still compiles and shows up only when someone opens the form.
void RegistrarFormulariosCatalogo() {
  RegistrarFormulario(QStringLiteral("TfrmConsCategoria"), lista<TfrmConsCategoria>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheCategoria"), cadastro<TfrmDetalheCategoria>());
  RegistrarFormulario(QStringLiteral("TfrmConsUnidade"), lista<TfrmConsUnidade>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheUnidade"), cadastro<TfrmDetalheUnidade>());
  RegistrarFormulario(QStringLiteral("TfrmConsSetor"), lista<TfrmConsSetor>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheSetor"), cadastro<TfrmDetalheSetor>());
  // Registered as a list in spite of its name, so an id passed to it is ignored.
  RegistrarFormulario(QStringLiteral("TfrmDetalhencm"), lista<TfrmDetalhencm>());
  RegistrarFormulario(QStringLiteral("TfrmConsFornecedor"), lista<TfrmConsFornecedor>());
  // IncluirFornecedor opens this one with {0} and reads the new supplier's id from the form's
  // qrCadastro once it has closed.
  RegistrarFormulario(QStringLiteral("TfrmDetalheFornecedor"), cadastro<TfrmDetalheFornecedor>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheBairro"), cadastro<TfrmDetalheBairro>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheProduto"), cadastro<TfrmDetalheProduto>());
  RegistrarFormulario(QStringLiteral("TfrmCadProdutoLoja"), cadastro<TfrmCadProdutoLoja>());
  RegistrarFormulario(QStringLiteral("TfrmConsultarProdutos"), lista<TfrmConsultarProdutos>());
  // The product tools: a variant or a duplicate of a product (its id), the lists' bulk tools.
  RegistrarFormulario(QStringLiteral("TfrmProdutoGrade"), cadastro<TfrmProdutoGrade>());
  RegistrarFormulario(QStringLiteral("TfrmProdutoDuplicar"), cadastro<TfrmProdutoDuplicar>());
  RegistrarFormulario(QStringLiteral("TfrmProdutoReajustePreco"), lista<TfrmProdutoReajustePreco>());
  RegistrarFormulario(QStringLiteral("TfrmAtualizarFiscal"), lista<TfrmAtualizarFiscal>());
  RegistrarFormulario(QStringLiteral("TfrmEtiquetaProduto"), lista<TfrmEtiquetaProduto>());
  RegistrarFormulario(QStringLiteral("TfrmAjusteestoque"), lista<TfrmAjusteestoque>());
  RegistrarFormulario(QStringLiteral("TfrmConsCliente"), lista<TfrmConsCliente>());
  // The CSV importers: the main menu, the settings screen's tools and the company screen open them.
  RegistrarFormulario(QStringLiteral("TfrmImportadorClientes"), lista<TfrmImportadorClientes>());
  RegistrarFormulario(QStringLiteral("TfrmImportarProdutosMarvesk"), lista<TfrmImportarProdutosMarvesk>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheCliente"), cadastro<TfrmDetalheCliente>());
  RegistrarFormulario(QStringLiteral("TfrmConsultarMotivoCancelamento"), lista<TfrmConsultarMotivoCancelamento>());
  RegistrarFormulario(QStringLiteral("TfrmCadastroMotivo"), cadastro<TfrmCadastroMotivo>());
  RegistrarFormulario(QStringLiteral("TfrmConsultaUsuarios"), lista<TfrmConsultaUsuarios>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheUsuario"), cadastro<TfrmDetalheUsuario>());
  RegistrarFormulario(QStringLiteral("TfrmConsultaUsuariosTerceiros"), lista<TfrmConsultaUsuariosTerceiros>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheUsuariosTerceiros"), cadastro<TfrmDetalheUsuariosTerceiros>());
  RegistrarFormulario(QStringLiteral("TfrmPacote"), lista<TfrmPacote>());
  RegistrarFormulario(QStringLiteral("TfrmCadastrarKIT"), lista<TfrmCadastrarKIT>());
  RegistrarFormulario(QStringLiteral("TfrmConsOpcionais"), lista<TfrmConsOpcionais>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheOpcional"), cadastro<TfrmDetalheOpcional>());
  RegistrarFormulario(QStringLiteral("TfrmConsPromocao"), lista<TfrmConsPromocao>());
  RegistrarFormulario(QStringLiteral("TfrmDetalhePromocao"), cadastro<TfrmDetalhePromocao>());
  RegistrarFormulario(QStringLiteral("TfrmConsComposicao"), lista<TfrmConsComposicao>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheComposicao"), cadastro<TfrmDetalheComposicao>());
  RegistrarFormulario(QStringLiteral("TfrmConsFormaPgto"), lista<TfrmConsFormaPgto>());
  RegistrarFormulario(QStringLiteral("TfrmDetalheFormaPgto"), cadastro<TfrmDetalheFormaPgto>());
  RegistrarFormulario(QStringLiteral("TfrmVales"), lista<TfrmVales>());
  RegistrarFormulario(QStringLiteral("TfrmVinculacaomesaeambiente"), lista<TfrmVinculacaomesaeambiente>());
  // The reseller form: its first argument is the page to show (the menu passes -1).
  RegistrarFormulario(QStringLiteral("TfrmConfiguracaoRevenda"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // Written out because cadastro would turn a missing argument into 0, which
                        // here is a page number. The default of -1 applies only when the argument
                        // is absent: {} gives -1 and {2} gives 2.
                        return std::make_unique<TfrmConfiguracaoRevenda>(owner, args.value(0, -1).toInt());
                      });
}
