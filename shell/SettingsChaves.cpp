/*
 * Builds the catalogue of configuration keys and answers lookups in it. montar() runs once, on the
 * first call of Catalogo(), and drives a Montagem that appends one entry per key: controls in
 * screen order, twin keys that share a control, and at the end keys that have no control. The
 * finished list is never changed afterwards, so references and pointers into it stay good for the
 * rest of the program. Procurar() finds an entry by name through a hash built on its first call,
 * which also rejects repeated keys, and Chave() adds a check of the kind the caller expects.
 */
#include "shell/SettingsChaves.h"

#include <QHash>
#include <stdexcept>

namespace cfg {
namespace {

// Splits a literal such as "Sim|Não" into its items, here "Sim" at position 0 and "Não" at
// position 1. The bar is always a separator, so no item can contain one; a comma is ordinary text,
// which lets "1|1,5|2" give three items. The literals hold accented letters, hence the UTF-8
// conversion.
QStringList itens(const char* lista) { return QString::fromUtf8(lista).split(QLatin1Char('|')); }

// Models of the fiscal printer component, item 0 replaced by "Procurar" (the
// page that edits them is never shown; the index is kept as stored).
QStringList itensModelosEcf() {
  // The loop runs from 1 to 17 after the first item, so the list has 18 items and the number in
  // each label equals its position, which is what gets stored. Inserting an item in the middle
  // would shift the meaning of values already saved.
  QStringList l{QStringLiteral("Procurar")};
  for (int i = 1; i < 18; ++i) l << QStringLiteral("Modelo ECF %1").arg(i);
  return l;
}

// Card payment clients of the TEF component, item 0 replaced by "Todos".
QStringList itensGerenciadoresTef() {
  QStringList l{QStringLiteral("Todos")};
  for (int i = 1; i < 23; ++i) l << QStringLiteral("Gerenciador %1").arg(i);
  return l;
}

// Models of the scale component, in its order (the index is the model).
QStringList itensModelosBalanca() {
  // The adjacent literals are joined into one string before the split, so each line but the last
  // must end with a bar; without it the last model of a line and the first of the next would merge
  // into one item and every later index would drop by one. New models belong at the end, because
  // the stored index is the position: balNenhum is 0, balFilizola 1, balToledo 2.
  return itens(
      "balNenhum|balFilizola|balToledo|balToledo2090|balToledo2180|balUrano|balLucasTec|balMagna|balDigitron|"
      "balMagellan|balUranoPOP|balLider|balRinnert|balMuller|balSaturno|balAFTS|balGenerica|balLibratek|"
      "balMicheletti|balAlfa|balToledo9091_8530_8540|balWeightechWT1000|balMarelCG62XL|balWeightechWT3000_ABS|"
      "balToledo2090N|balToledoBCS21|balPrecision|balDigitron_UL|balLibratekWT3000IR|balToledoTi420|"
      "balWeightechWT27R_ETH|balCapital|balMarte|balLenkeLK2500|balWeighTRUTest|balUranoUDC|balSiciliano");
}

// Builds the catalogue in screen order: pagina() and grupo() place the
// controls that follow; each entry's modifiers adjust the entry just made.
class Montagem {
 public:
  // Handle to one entry, returned by the builder methods so that modifiers can be chained. It
  // keeps the position in the list and not a pointer, because a later append may move the entries
  // in memory. Each modifier returns the same handle, so a chain keeps acting on the entry it
  // began with, even after gemea() has appended another one. It refers to its Montagem and must
  // not outlive it.
  class Entrada {
   public:
    Entrada(Montagem& m, qsizetype i) : m_(m), i_(i) {}
    // Replaces the Origem::Generica that nova() gives to a key with a control. A twin made from
    // this entry is marked Origem::Gemea whatever was set here.
    Entrada& nomeada() { e().origem = Origem::Nomeada; return *this; }
    // Needed only where the control's name differs from the key, since nova() uses the key for
    // both.
    Entrada& controle(const char* nome) { e().nomeControle = QString::fromLatin1(nome); return *this; }
    // Sets the default used in place of the zero value of the kind. It does not touch the default
    // of the migration, which has a field of its own, so a key that needs the same value in both
    // places states it twice.
    Entrada& padrao(const char* valor) { e().padrao = QString::fromUtf8(valor); return *this; }
    Entrada& oculta() { e().visivel = false; return *this; }
    // Only a mark on the entry: nothing in the catalogue ciphers a value. The ciphered values of
    // [GERAL] are handled by LerSegredoConfiguracao and GravarSegredoConfiguracao of
    // shell/Settings.h.
    Entrada& segredo() { e().segredo = true; return *this; }
    Entrada& maximo(int n) { e().tamanhoMaximo = n; return *this; }
    Entrada& digitos() { e().digitos = true; return *this; }
    Entrada& somenteGravada() { e().somenteGravada = true; return *this; }
    // Copied by the migration, with its default when the older store lacks it
    // (the zero value of the kind unless given).
    Entrada& migrada(const char* padrao = nullptr) {
      // The kind for the migration is taken from the entry as it stands now, and the default comes
      // from the argument or from the kind, never from padrao(). An integer key with no argument
      // therefore migrates as "0" when the older store lacks it, even if its ordinary default is
      // something else.
      e().migrada = true;
      e().tipoMigracao = e().tipo;
      e().padraoMigracao = padrao ? QString::fromUtf8(padrao) : ValorZero(e().tipo);
      return *this;
    }
    // Copied as a text (empty when the older store lacks it), as the older
    // program kept it, though the screen edits it as a number.
    Entrada& migradaComoTexto() {
      // migrada() runs first because it fills both migration fields from the entry's own kind; the
      // two assignments after it then replace them. In the other order the text kind would be
      // overwritten. The entry's own kind stays as it was, so the screen and the readers still see
      // a number.
      migrada();
      e().tipoMigracao = Tipo::Texto;
      e().padraoMigracao = ValorZero(Tipo::Texto);
      return *this;
    }
    // The named key that stores this control too; `migrada`: the copy of the older store writes it.
    Entrada& gemea(const char* chave, bool migrada = false) {
      // Appends a second entry as a copy of the current one, so both share page, group, caption,
      // items and control name, and links the two by writing each one's key in the other's gemea
      // field. The copy is taken at this moment: modifiers written before this call in the chain
      // reach both keys, those written after it reach only the first. In gemea("COLUNAS_PROD",
      // true).digitos() the digits rule is set on EDTCOLUNASPROD alone.
      const QString nome = QString::fromLatin1(chave);
      e().gemea = nome;
      ChaveConfiguracao g = e();
      g.chave = nome;
      g.origem = Origem::Gemea;
      g.gemea = e().chave;
      // Set from the parameter and not inherited from the copy, so the migration of the twin is
      // decided apart from that of the control. With false, the usual case, only the first key can
      // be copied from the older store.
      g.migrada = migrada;
      g.tipoMigracao = g.tipo;
      g.padraoMigracao = ValorZero(g.tipo);
      // The append may move the whole list, so a reference obtained from e() before this line must
      // not be used after it. The entry's key was already copied into g above.
      m_.lista_.append(g);
      return *this;
    }

   private:
    // Looks the entry up by position on every use, which is what keeps the handle valid while the
    // list grows.
    ChaveConfiguracao& e() { return m_.lista_[i_]; }
    Montagem& m_;
    qsizetype i_;
  };

  // Opens a page for the controls that follow. The group is cleared so that the last group of the
  // previous page does not carry over; a page that calls no grupo(), such as "Módulos/ECF", gives
  // its entries an empty group.
  void pagina(const char* nome) {
    pagina_ = QString::fromUtf8(nome);
    grupo_.clear();
  }
  void grupo(const char* nome) { grupo_ = QString::fromUtf8(nome); }

  Entrada caixa(const char* k, const char* legenda) { return nova(k, Tipo::Logico, Controle::Caixa, legenda); }
  Entrada chave(const char* k, const char* legenda) { return nova(k, Tipo::Logico, Controle::Chave, legenda); }
  Entrada edit(const char* k, const char* legenda) { return nova(k, Tipo::Texto, Controle::Edit, legenda); }
  Entrada arquivo(const char* k, const char* legenda) { return nova(k, Tipo::Texto, Controle::EditArquivo, legenda); }
  Entrada pasta(const char* k, const char* legenda) { return nova(k, Tipo::Texto, Controle::EditPasta, legenda); }
  Entrada rotulado(const char* k, const char* legenda) { return nova(k, Tipo::Texto, Controle::EditRotulado, legenda); }
  Entrada numero(const char* k, const char* legenda) { return nova(k, Tipo::Decimal, Controle::Numero, legenda); }
  // The stored value is the text of the item, so rewording an item breaks the match with values
  // already saved, while reordering the items does no harm. For comboIndice() below it is the
  // other way round.
  Entrada comboTexto(const char* k, const char* legenda, const QStringList& l) {
    return nova(k, Tipo::Texto, Controle::ComboTexto, legenda, l);
  }
  Entrada comboTexto(const char* k, const char* legenda, const char* l) { return comboTexto(k, legenda, itens(l)); }
  Entrada comboLista(const char* k, const char* legenda, const char* l) {
    return nova(k, Tipo::Texto, Controle::ComboLista, legenda, itens(l));
  }
  // The stored value is the position in the list, starting at 0. Items may be reworded freely, but
  // moving or removing one changes what the saved numbers mean.
  Entrada comboIndice(const char* k, const char* legenda, const QStringList& l) {
    return nova(k, Tipo::Inteiro, Controle::ComboIndice, legenda, l);
  }
  Entrada comboIndice(const char* k, const char* legenda, const char* l) { return comboIndice(k, legenda, itens(l)); }
  // Shown as two items but kept as a logical value, so readers must ask for Tipo::Logico and not
  // for an index, and its default is "0" like that of a check box.
  Entrada simNao(const char* k, const char* legenda, const char* l) {
    return nova(k, Tipo::Logico, Controle::SimNao, legenda, itens(l));
  }
  Entrada opcoes(const char* k, const char* legenda, const char* l) {
    return nova(k, Tipo::Inteiro, Controle::Opcoes, legenda, itens(l));
  }
  // An integer with limits. nova() has just appended the entry, so lista_.last() is that entry and
  // nothing may be appended between the two steps.
  Entrada spin(const char* k, const char* legenda, int minimo, int maximo) {
    Entrada e = nova(k, Tipo::Inteiro, Controle::Spin, legenda);
    lista_.last().minimo = minimo;
    lista_.last().maximo = maximo;
    // The zero value set by nova() would lie below the range when the minimum is positive, so the
    // minimum becomes the default. The product code width, 4 to 6, gets "4"; a range that starts
    // at 0 keeps "0". A padrao() later in the chain still wins.
    if (minimo > 0) lista_.last().padrao = QString::number(minimo);
    return e;
  }
  // A named key of another key's control, stored as `tipo` (an index where the control keeps a text).
  Entrada gemea(Tipo tipo, const char* k, const char* de) {
    // The control must already be in the list, so this call has to come after the one that creates
    // it. If it is not found, building the catalogue stops with std::logic_error and no catalogue
    // exists.
    const ChaveConfiguracao* base = procurar(QString::fromLatin1(de));
    if (!base) throw std::logic_error("catálogo: chave gêmea sem controle");
    // Works on a copy, and base is last read before the append below, since base points into the
    // list and the append may leave it dangling. Only the new entry names its partner here; the
    // gemea field of the control's entry is left alone, unlike in Entrada::gemea().
    ChaveConfiguracao g = *base;
    g.chave = QString::fromLatin1(k);
    g.tipo = tipo;
    g.origem = Origem::Gemea;
    g.gemea = base->chave;
    // The control's default is a value of its own kind, such as the text "Sim", and would make no
    // sense in a twin of another kind, so the zero value of the new kind replaces it. The
    // migration mark is dropped for the same copy and has to be asked for again if wanted.
    g.padrao = ValorZero(tipo);
    g.migrada = false;
    lista_.append(g);
    // The handle is for the twin and not for the control, so modifiers chained to this call change
    // the new key only.
    return Entrada(*this, lista_.size() - 1);
  }
  // Adds a key that has no control: page, group, caption and items stay empty and the entry is
  // hidden. The section keeps the structure's own default unless one is given. A null padrao means
  // the zero value of the kind, while an empty literal would be taken as an empty default.
  Entrada loja(Tipo tipo, const char* k, const char* padrao = nullptr, const char* secao = nullptr) {
    ChaveConfiguracao c;
    c.chave = QString::fromLatin1(k);
    c.tipo = tipo;
    c.padrao = padrao ? QString::fromUtf8(padrao) : ValorZero(tipo);
    if (secao) c.secao = QString::fromLatin1(secao);
    c.visivel = false;
    lista_.append(c);
    return Entrada(*this, lista_.size() - 1);
  }

  // The entries in order of creation, which is also the screen order. Entrada refers to them by
  // position, so while the catalogue is being built entries may only be appended, never inserted
  // or removed.
  QVector<ChaveConfiguracao> lista_;

 private:
  // The common path of all the methods that create a control. It takes the page and group open at
  // this moment, so calling grupo() or pagina() later does not change entries already made. The
  // key is converted as Latin-1 and must be plain ASCII in practice, while captions go through
  // UTF-8 for their accents.
  Entrada nova(const char* k, Tipo tipo, Controle controle, const char* legenda, const QStringList& l = {}) {
    ChaveConfiguracao c;
    c.chave = QString::fromLatin1(k);
    c.tipo = tipo;
    c.controle = controle;
    c.origem = Origem::Generica;
    c.pagina = pagina_;
    c.grupo = grupo_;
    c.legenda = QString::fromUtf8(legenda);
    c.nomeControle = c.chave;
    c.itens = l;
    c.padrao = ValorZero(tipo);
    lista_.append(c);
    return Entrada(*this, lista_.size() - 1);
  }
  // A linear search without regard to case or section, used only while building, when the hash of
  // cfg::Procurar() does not exist yet. The pointer it returns is good only until the next append.
  const ChaveConfiguracao* procurar(const QString& k) const {
    for (const ChaveConfiguracao& c : lista_)
      if (c.chave.compare(k, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
  }

  // Page and group open at present, copied by nova() into each new control. loja() does not read
  // them, so the keys at the end of montar() are not tied to the last page.
  QString pagina_, grupo_;
};

// The whole catalogue written as a sequence of calls, where order matters in three ways: each
// control falls under the last pagina() and grupo() called, the list keeps this order, and a twin
// made with c.gemea() must follow its control. To add a setting, place its call under the right
// page and group; a key name already used in the same section is rejected on the first lookup.
QVector<ChaveConfiguracao> montar() {
  Montagem c;

  // The five controls before the first grupo() call of this page have an empty group. The group
  // named "Geral" further down is a separate one, opened after "Painel de Chamada".
  c.pagina("Geral");
  c.caixa("CKFECHAMENTOCAIXAEMAIL", "Email fechamento de caixa").nomeada().migrada();
  c.edit("EDEMAILFECHAMENTOCAIXA", "E-mail").migrada();
  c.spin("EDQTDEVIASPRODUCAO", "Qtde. de vias de produção", 0, 5);
  c.arquivo("EDTLOGOPDV", "Caminho Logo PDV").gemea("LOGO_PDV");
  // The position is stored and not the version: 9 is 0, 10 is 1 and 12 is 3. A new version goes at
  // the end of the list.
  c.comboIndice("VERSAO_POSTGRESS", "Versão do PostgreSQL", "9|10|11|12|13|14|15").nomeada();
  c.grupo("Caixa");
  c.caixa("CKBVALIDACONTINGENCIA", "Consultar Contingências no fechamento").gemea("VALIDA_CONTINGENCIA");
  c.caixa("CKBMESASFINALIZARFECHAMENTO", "Finalizar Mesas abertas sem itens no fechamento").gemea("MESAS_FINALIZAR_FECHAMENTO");
  c.caixa("CKBENVIARRELATORIOCAIXAWHATS", "Enviar Relatório de Fechamento para o WhatsApp").gemea("ENVIAR_RELATORIO_CX_WHATS");
  c.grupo("Pedidos");
  c.caixa("CKALTERARVALORUNITARIOBALCAO", "Permite alterar valor unitário do item").migrada();
  c.caixa("CKBIMPCANC", "Imprimir cancelamentos").gemea("IMPRIMIR_CANCELAMENTOS");
  c.grupo("Estoque");
  c.caixa("CKBBOTAOESTOQUEMIN", "Aparecer estoque mínimo tela principal").gemea("ESTOQUE_MINIMO");
  c.grupo("Impressão");
  c.caixa("CKIMPRESSAOPRODUCAOEXPANDIDO", "Usar fontes grandes na impressão (modo ESC/POS)").migrada();
  c.caixa("CKBCAIXAQTDEMODULO", "Imprimir qtd por módulo no fechamento").gemea("CAIXA_QTDEMODULO");
  c.caixa("CKBCAIXAMODULO", "Imprimir totais por módulo no fechamento").gemea("CAIXA_TOTAISMODULO");
  c.caixa("CKIMPRIMEPEDIDOSCOZINHA", "Imprimir pedidos à cozinha a partir deste computador").migrada();
  c.caixa("CKBIMPRIMIRFECHAMENTOCX", "Imprimir Fechamento de Caixa").gemea("CAIXA_IMPRIMIR_FECHAMENTO");
  c.grupo("Painel de Chamada");
  c.caixa("CKBPAINELFALAR", "Falar o nome do cliente ou número do pedido na chamada").gemea("PAINEL_FALAR");
  c.caixa("CKBPAINELBEEP", "Emitir Beep na chamada do pedido").gemea("PAINEL_BEEP");
  c.caixa("CKBPAINELABRIRAUTO", "Abrir tela do painel automaticamente após o Login").gemea("PAINEL_ABRIR_AUTO");
  c.caixa("CKBPAINELNUMERACAODIA", "Zerar numeração para chamar pedido todo início de dia").gemea("PAINEL_ZERAR_DIA");
  c.grupo("Geral");
  c.caixa("CKBUTILIZARVALES", "Utilizar Vales").gemea("UTILIZAR_VALES");
  c.caixa("CKBPACOTENOVO", "Modo Pacote Novo").gemea("MODO_PACOTE_NOVO");
  c.grupo("Tela Montagem Pedidos");
  // Both keys of this control are copied by the migration, each on its own: the true passed to
  // gemea() covers COLUNAS_PROD, and the migrada() at the end covers EDTCOLUNASPROD. They are text
  // entries limited to digits, so their zero value is an empty text and not "0".
  c.edit("EDTCOLUNASPROD", "Colunas (PRODUTOS)").gemea("COLUNAS_PROD", true).digitos().migrada();
  c.edit("EDTLINHASPROD", "Linhas (PRODUTOS)").gemea("LINHAS_PROD", true).digitos().migrada();
  c.edit("EDTLINHASCATEGORIAS", "Linhas (CATEGORIAS)").gemea("LINHAS_CAT", true).digitos().migrada();
  c.grupo("Tela Montagem Mesas");
  c.edit("EDTCOLUNASMESAS", "Colunas (MESAS)").gemea("COLUNAS_MESAS").digitos();
  c.edit("EDTLINHASMESAS", "Linhas (MESAS)").gemea("LINHAS_MESAS").digitos();

  c.pagina("Módulos/Balcão");
  c.grupo("Parâmetros");
  c.caixa("CKUTILIZAPAINELSENHABALCAO", "Utiliza painel de senha").migrada();
  c.caixa("CKBALCAOMODOTOUCH", "Utilizar a venda em Balcão no modo Touch").migrada();
  c.caixa("CKEXIGEVENDEDORBALCAO", "Exigir vendedor para iniciar a venda").migrada();
  c.caixa("CKAVISAESTOQUEMINIMOBALCAO", "Emitir aviso de estoque mínimo ao lançar item").migrada();
  c.caixa("CKEXIGEJUSTIFICATIVACANCITEMBALCAO", "Exigir justificativa ao cancelar item").migrada();
  c.caixa("CKIMPRIMIRVARIASVIASCUPOMBALCAO", "Permite escolher a quantidade de vias a imprimir no fechamento").migrada();
  c.caixa("CKIMPRIMIRDUASVIASCUPOMBALCAO", "Sempre imprimir duas vias no fechamento").migrada();
  c.caixa("CKNAOIMPRIMIRCOZINHABALCAO", "Não enviar itens para impressora de produção (cozinha)").migrada();
  c.caixa("CKMANTEMULTIMOPRODUTO", "Mantem Último Produto Selecionado ao Inserir").migrada();
  c.caixa("CKBNAOIMPRIMIRLINHABALCAO", "Não imprimir linha de separação dos PRODUTOS no CUPOM").gemea("NAOIMPRIMIRLINHABALCAO");
  c.caixa("CKIMPRIMIRINGREDIENTESCOZINHABALCAO", "Imprimir lista de ingredientes para cozinha");
  c.caixa("CKSOLICITARCLIENTEVENDABALCAO", "Solicitar cliente na abertura da venda").migrada();
  c.caixa("CKBNOMECLIENTEFECHAMENTO", "Aparecer nome do cliente na tela de Fechamento").gemea("BALCAO_CLIENTE_FECHAMENTO");

  c.pagina("Módulos/Mesa");
  c.grupo("Taxa de serviço");
  // Has its place and its kind in the catalogue like any other key, but the general readers and
  // writers of shell/Settings.h take its value from TAXA_COMISSAO in EMPRESAS. It is therefore a
  // switch of the whole company and not of this computer.
  c.simNao("TAXAADICIONAL", "Ativar", "Sim|Não").nomeada().migrada();
  c.edit("EDMENSAGEMTXSERVICO", "Mensagem para taxa de serviço (10% do garçom)").maximo(40).migrada();
  c.grupo("Segurança");
  c.caixa("CKEXIGIRGARCOMLANCARITEM", "Exigir escolha do Garçom").migrada();
  c.caixa("CKEXIGIRSENHACANCELAMENTOITENS", "Exigir senha para cancelar item").migrada();
  c.caixa("CKEXIGIRSENHATRANSFMESA", "Exigir senha para transferir mesa").migrada();
  c.caixa("CKEXIGEPREFECHAMENTOMESA", "Exigir a impressão do cupom de pré fechamento").migrada();
  c.caixa("CKEXIGIRSENHAREABRIRMESA", "Exigir senha para reabrir mesa").migrada();
  c.caixa("CKEXIGEJUSTIFICATIVACANCITEMMESA", "Exigir justificativa ao cancelar item").migrada();
  c.caixa("CKEXIGIRSENHAFECHAMENTOMESA", "Exigir senha no fechamento da mesa").migrada();
  c.caixa("CKEXIGIRSENHAPREFECHAMENTOMESA", "Exigir senha no pré fechamento da mesa").migrada();
  c.caixa("CKEXIGIRSENHAJUNTARMESA", "Exigir senha para juntar mesas").migrada();
  c.caixa("CKNAOPERMITIRALTERARQTDMESATOUCH", "Não permitir alterar quantidade  do item (apenas modo touch)").migrada();
  c.caixa("CKHABILITARALTERARVALORUNITARIOCOUVERTMESA", "Permitir alterar valor unitário no couvert artístico").migrada();
  c.caixa("CKEXIGIRSENHACANCELARMESA", "Exigir senha para cancelar mesa").migrada();
  c.caixa("CKEXIGIRSENHATRANSFERIRITEM", "Exigir senha para transferir Item").migrada();
  c.caixa("CKEXIGIRNOMEMESA", "Exigir nome na abertura da mesa ").migrada();
  c.caixa("CKBHABILITARGUIA", "Habilitar guia na tela de registro de itens").gemea("HABILITAR_GUIA_MESA");
  c.caixa("CKBMESASLIVRES", "Mostrar mesas livres").gemea("MESAS_LIVRES");
  c.caixa("CKBGUIACOMISSAOPERSO", "Habilitar Comissão Personalizada").gemea("MESAS_GUIA_COMISSAO_PERSO");
  c.numero("MESAS_GUIA_PERCENTUAL_COMISSAO_PERSO", "% Comissão").nomeada();
  c.numero("MESAS_GUIA_PERCENTUAL_COMISSAO_MOSTRAR", "% Comissão Mostrar").nomeada();
  c.grupo("Parâmetros");
  c.caixa("CKAGRUPARITENSIGUAISIMPRESSAOMESA", "Agrupar itens iguais na impressão do pré fechamento").migrada();
  c.caixa("CKBMESAVENDATOUCH", "Utilizar a venda em Mesa no modo Touch").gemea("MESA_PESQUISATOUCH", true).migrada();
  c.caixa("CKBMESAMANTEMULTPROD", "Mantem Último Produto Selecionado ao Inserir").migrada();
  c.caixa("CKBCOMISSAOMAIOR10", "Liberar comissão maior que 10%").gemea("COMISSAO_MAIOR_10", true).migrada();
  c.caixa("CKBNAOIMPRIMIRLINHAMESA", "Não imprimir linha de separação dos produtos no cupom").gemea("NAOIMPRIMIRLINHAMESA");
  c.caixa("CKBMESALOGOFF", "Logoff automático assim que finalizar o pedido").gemea("MESAS_LOGOFF");
  c.caixa("CKBMESACLIENTEOBRIGATORIO", "Seleção obrigatória de cliente ao abrir a MESA").gemea("MESA_CLIENTE");
  c.caixa("CKBMESAULTIMOGARCOM", "Setar sempre último garçom que lançou item").gemea("MESA_ULTGARCOM");
  c.caixa("CKHABILITARALTERARVALORUNITARIO", "Habilitar valor unitário para venda").migrada();
  c.caixa("CKAGRUPARITENSIGUAISMESA", "Agrupar itens com mesmo código na mesa").migrada();
  c.caixa("CKIMPRIMIRINGREDIENTESCOZINHAMESA", "Imprimir lista de ingredientes para cozinha").migrada();
  c.caixa("CKIMPRIMIRCUPOMCANCELAMENTOITEMMESA", "Imprimir cupom ao cancelar item").migrada();
  c.caixa("CKAVISAESTOQUEMINIMOMESA", "Emitir aviso de estoque mínimo ao lançar item").migrada();
  c.caixa("CKIMPRIMIRVARIASVIASCUPOMMESA", "Permite escolher a quantidade de vias a imprimir no fechamento").migrada();
  c.caixa("CKBPERCCOMISSAOGARCOM", "Habilitar Comissão Garçom Personalizada").gemea("FLAG_COMISSAO_PERSONALIZADA_GARCOM");
  c.numero("COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM", "% Comissão").nomeada();
  c.numero("COMISSAO_PERSONALIZADA_PERCENTUAL_GARCOM_MOSTRAR", "% Comissão Mostrar").nomeada();
  c.caixa("CKBDESABILITARGRIDPRODUTOS", "Desabilitar grid de produtos").gemea("MESAS_DESABILITAR_GRID").oculta();
  // An empty name closes "Parâmetros" without leaving the page, so the next two fields stand in no
  // group.
  c.grupo("");
  c.edit("EDTTEXTOPADRAOMESA", "Texto padrão ( Mesa, Comanda, Cartão )").gemea("MESA_TEXTO_PADRAO");
  c.edit("TAMANHO_GRID_MESAS", "Tamanho GRID MESAS").nomeada();
  c.grupo("Couvert Artístico");
  c.caixa("CKCOUVERTMESA", "Ativar couvert na mesa").oculta().migrada();
  c.edit("EDMENSAGEMCOUVERTMESA", "Mensagem").oculta().maximo(40).migrada();
  c.numero("EDVALORCOUVERTFEM", "Feminino").oculta().migrada();
  c.numero("EDVALORCOUVERTMASC", "Masculino").oculta().migrada();
  c.grupo("Consumação");
  c.caixa("CKCONSUMACAO", "Ativar consumação mínima").oculta().migrada();
  c.numero("EDVALORCONSUMACAO", "Valor").oculta();

  c.pagina("Módulos/Delivery");
  c.grupo("Parâmetros");
  c.caixa("CKHABILITARALTERARVALORUNITARIODL", "Habilitar valor unitário para venda").migrada();
  c.caixa("CKIMPRIMIRINGREDIENTESCOZINHADELIVERY", "Imprimir lista de ingredientes para cozinha").migrada();
  c.caixa("CKIMPRIMIRCUPOMFECHAMENTODELIVERY", "Imprimir cupom não fiscal no fechamento").migrada();
  c.caixa("CKSUPRIMIRCABECALHORODAPEDELIVERY", "Não imprimir cabeçalho e rodapé no cupom").migrada();
  c.caixa("CKAVISAESTOQUEMINIMODELIVERY", "Emitir aviso de estoque mínimo ao lançar item").migrada();
  c.caixa("CKPERMITEALTERARTAXADELIVERY", "Permite alterar a taxa de delivery no momento da venda").migrada();
  c.caixa("CKNAOIMPRIMIRCOZINHADELIVERY", "Não enviar itens para impressora de produção (cozinha)").migrada();
  c.caixa("CKIMPRIMIRDADOSENDCLIENTECOZINHADELIVERY", "Imprimir endereço do cliente na impressão de produção (cozinha)").migrada();
  c.caixa("CHBVENDADELIVERYTOUCH", "Utilizar a venda em Delivery no modo Touch").gemea("DELIVERY_PESQUISATOUCH", true).migrada();
  c.caixa("CKBDELIVERYMANTEMULTPROD", "Mantem Último Produto Selecionado ao Inserir").migrada();
  c.caixa("CKBEMITIRNFCEANTECIPADO", "Emitir NFCE antecipado").gemea("NFCE_ANTECIPADO");
  c.edit("EDMENSAGEMCUPOMDELIVERY", "Mensagem no cupom de fechamento");
  c.caixa("CKBDELIVERYFILTROENCOMENDAS", "Habilitar Pedidos Encomendas").gemea("DELIVERY_ENCOMENDAS");
  c.caixa("CKNUMEROVENDAPORCAIXADELIVERY", "Zerar número de pedido (venda) ao fechar o caixa").oculta().migrada();
  c.caixa("CKBIMPRIMIRNFCEDELIVERY", "Imprimir NFCE").gemea("DELIVERY_IMPRIMIR_NFCE").oculta();
  c.grupo("Identificador de Chamada");
  c.caixa("CKUTILIZAIDCHAMADA", "Utiliza identificador de chamada").oculta().migrada();
  c.edit("EDPORTAIDCHAMADA", "Porta COM").oculta();
  c.comboTexto("CBBAUDIDCHAMADA", "Baud rate", "9600").oculta().migrada();
  c.comboTexto("CBDATABIDCHAMADA", "Data Bits", "5|6|7|8").oculta();
  c.comboTexto("CBSTOPIDCHAMADA", "Stop Bits", "1|1.5|2").oculta();
  // Stored as the text of the item, for instance "Even". The parity of the fiscal printer and that
  // of the scale offer the same choices but are stored as a position, 2 for even, so the values
  // cannot be exchanged between these keys.
  c.comboTexto("CBPARIDADEIDCHAMADA", "Paridade", "None|Odd|Even|Mark|Space").oculta();
  c.comboTexto("CBFLOWCONTROLIDCHAMADA", "Flow Control", "None|Hardware|Software|Custom").oculta();
  c.caixa("CKIGNORADDDIDCHAMADA", "Ignorar DDD (dois primeiros dígitos) ao identificar").oculta().migrada();

  c.pagina("Módulos/PDV");
  c.grupo("Parâmetros");
  c.caixa("CKEXIGIRSENHACANCELAMENTOITENSPDV", "Solicitar senha para cancelamento do item").migrada();
  c.caixa("CKEXIGIRSENHACANCELAMENTOVENDAPDV", "Solicitar senha para cancelamento da venda").migrada();
  c.caixa("CKSOLICITARCLIENTEVENDAPDV", "Solicitar cliente na abertura da venda").migrada();
  c.caixa("CKUTILIZAPRECOAPRAZOPDV", "Utilizar preço a vista/prazo na venda (Ex.: bebida quente/gelada)").migrada();
  c.caixa("CKEXIGEVENDEDORPDV", "Exigir vendedor para iniciar a venda").migrada();
  c.caixa("CKAVISAESTOQUEMINIMOPDV", "Emitir aviso de estoque mínimo ao lançar item").migrada();
  c.caixa("CKEXIGEJUSTIFICATIVACANCITEMPDV", "Exigir justificativa ao cancelar item").migrada();
  c.caixa("CKIMPRIMIRVARIASVIASCUPOMPDV", "Permite escolher a quantidade de vias a imprimir no fechamento").migrada();
  c.caixa("CKPERMITEALTERARQUANTIDADEBALANCAPDV", "Permite alterar peso (quantidade) obtido da balança").migrada();
  c.caixa("CKBNAOIMPRIMIRLINHAPDV", "Não imprimir linha de separação dos PRODUTOS no CUPOM").gemea("NAOIMPRIMIRLINHAPDV");

  c.pagina("Módulos/ECF");
  c.caixa("CKUTILIZAECF", "Utiliza ECF").migrada();
  c.caixa("CKECFTENTARNOVAMENTE", "Tentar Novamente").migrada();
  c.caixa("CKECFBLOQUEIAMOUSETECLADO", "Bloqueia Mouse Teclado").migrada();
  c.caixa("CKECFEXIBEMSG", "Exibe Msg Aguarde...").migrada();
  c.caixa("CKECFARREDONDAPORQTD", "Arredondamento por Quantidade").migrada();
  c.caixa("CKECFGAVETASINALINVERTIDO", "Gaveta Sinal Invertido").migrada();
  c.caixa("CKECFDESCRICAOGRANDE", "Descrição Grande").migrada();
  c.caixa("CKECFARREDONDAMENTOITEMMFD", "Arredondamento Item MFD").migrada();
  c.caixa("CKECFINDICEFORMAPAGDUASCASAS", "Índice de forma de pagamento com duas casas").migrada();
  c.edit("EDECFMSGTRABALHANDO", "Mensagem Trabalhando...");
  c.edit("EDECFMSGAGUARDE", "Mensagem Aguarde...");
  c.comboTexto("CBECFBAUD", "&Baud rate", "110|300|600|1200|2400|4800|9600|14400|19200|38400|56000|57600|115200");
  c.comboTexto("CBECFDATABITS", "&Data Bits", "5|6|7|8");
  c.comboTexto("CBECFPORTA", "Porta", "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8");
  c.comboIndice("CBECFPARITY", "Parity", "None|Odd|Even|Mark|Space");
  // The comma belongs to the item: the list is "1", "1,5" and "2", stored as 0, 1 and 2. The
  // stored number is thus not the count of stop bits.
  c.comboIndice("CBECFSTOPBITS", "Stop Bits", "1|1,5|2");
  c.comboIndice("CBECFHANDSHAKING", "Handshaking", "Nenhum|XON/XOFF|RTS/CTS|DTR/DSR");
  c.comboIndice("CBECFMODELO", "Modelo", itensModelosEcf());
  // Two different defaults apply. With a minimum of 1, spin() makes "1" the ordinary default,
  // while a key that the older store lacks is copied as "20".
  c.spin("EDECFTIMEOUT", "TimeOut", 1, 100).migrada("20");
  c.spin("EDECFINTERVALOAPOSCOMANDO", "Intervalo", 0, 1000);
  c.spin("EDECFLINBUF", "Linhas Buffer", 0, 1000);
  c.spin("EDECFPAGINACODIGO", "Página de Código:", 0, 9999999);

  c.pagina("Módulos/Comanda");
  c.grupo("Taxa de serviço");
  c.simNao("TAXAADICIONALCOMANDA", "Ativar", "Sim|Não").nomeada().migrada();
  c.edit("EDMENSAGEMTXSERVICOCOMANDA", "Mensagem para taxa de serviço (10% do garçom)");
  c.grupo("Parâmetros");
  c.caixa("CKEXIGIRGARCOMLANCARITEMCOMANDA", "Exigir escolha do Garçom").migrada();
  c.caixa("CKEXIGIRSENHACANCELAMENTOITENSCOMANDA", "Exigir senha para cancelar item").migrada();
  c.caixa("CKHABILITARALTERARVALORUNITARIOCOMANDA", "Habilitar valor unitário para venda").migrada();
  c.caixa("CKAGRUPARITENSIGUAISCOMANDA", "Agrupar itens com mesmo código na comanda").migrada();
  c.caixa("CKEXIGEPREFECHAMENTOCOMANDA", "Exigir a impressão do cupom de pré fechamento").migrada();
  c.caixa("CKIMPRIMIRINGREDIENTESCOZINHACOMANDA", "Imprimir lista de ingredientes para cozinha").migrada();
  c.caixa("CKFACIONADOMAIORVALORCOMANDA", "Cobrar maior valor para Item Fracionado").migrada();
  c.caixa("CKEXIGIRSENHACANCELAMENTOCOMANDA", "Exigir senha para cancelar comanda").migrada();
  c.caixa("CKIMPRIMIRCUPOMCANCELAMENTOITEMCOMANDA", "Imprimir cupom ao cancelar item").migrada();
  c.caixa("CKLIBERACAOPOSFECHAMENTOCOMANDA", "Aguardar liberação após o fechamento (limpeza)").migrada();
  c.caixa("CKEXIGIRSENHAREABRIRCOMANDA", "Exigir senha para reabrir comanda").migrada();
  c.caixa("CKCEDERTROCOGARCOMCOMANDA", "Ceder troco da venda ao garçom (caixinha)").migrada();
  c.caixa("CKOCULTARVALORESCOMANDA", "Ocultar valores da venda na Tela de Comanda").migrada();
  c.caixa("CKAVISAESTOQUEMINIMOCOMANDA", "Emitir aviso de estoque mínimo ao lançar item").migrada();
  c.caixa("CKEXIGEJUSTIFICATIVACANCITEMCOMANDA", "Exigir justificativa ao cancelar item").migrada();
  c.caixa("CKEXIGIRSENHAPREFECHAMENTOCOMANDA", "Exigir senha no pré fechamento da comanda").migrada();
  c.caixa("CKEXIGIRSENHAFECHAMENTOCOMANDA", "Exigir senha no fechamento da comanda").migrada();
  c.caixa("CKIMPRIMIRVARIASVIASCUPOMCOMANDA", "Permite escolher a quantidade de vias a imprimir no fechamento").migrada();
  c.caixa("CKEXIGIRSENHAJUNTARCOMANDA", "Exigir senha para juntar comandas").migrada();
  c.caixa("CKEXIGIR70PCVALORUNITCOMANDA", "Exigir valor mínimo de 70% do valor unitário").migrada();
  c.caixa("CKFRACIONADO70PCCATDIFFCOMANDA", "Cobrar 70% do valor quando fracionado de categorias diferentes").migrada();
  c.caixa("CKNAOPERMITIRALTERARQTDCOMANDATOUCH", "Não permitir alterar quantidade  do item (apenas modo touch)").migrada();
  c.caixa("CKHABILITARALTERARVALORUNITARIOCOUVERTCOMANDA", "Permitir alterar valor unitário no couvert artístico").migrada();
  c.caixa("CKAGRUPARITENSIGUAISIMPRESSAOCOMANDA", "Agrupar itens iguais na impressão do pré fechamento").migrada();
  c.caixa("CKBCOMANDATOUCH", "Utilizar a venda em Comanda no modo Touch").gemea("COMANDA_PESQUISATOUCH", true).migrada();
  c.caixa("CKBCOMANDAMANTEMULTPROD", "Mantem Último Produto Selecionado ao Inserir").migrada();
  c.grupo("Consumação");
  c.caixa("CKCONSUMACAOCOMANDA", "Ativar consumação mínima").migrada();
  c.numero("EDVALORCONSUMACAOCOMANDA", "Valor");
  c.grupo("Couvert Artístico");
  c.caixa("CKCOUVERTCOMANDA", "Ativar couvert na comanda").migrada();
  c.edit("EDMENSAGEMCOUVERTCOMANDA", "Mensagem");
  c.numero("EDVALORCOUVERTFEMCOMANDA", "Feminino").migrada();
  c.numero("EDVALORCOUVERTMASCCOMANDA", "Masculino").migrada();

  c.pagina("Módulos/Orçamento");
  c.caixa("CKPERMITEALTERARVALORUNITARIOORCAMENTO", "Permite alterar valor unitário do item").migrada();
  c.caixa("CKPERMITEDESCONTOFECHAMENTOORCAMENTO", "Permite desconto no fechamento").migrada();
  c.caixa("CKPERMITEDESCONTOITEMORCAMENTO", "Permite desconto no item").migrada();
  c.caixa("CKIMPRIMIRVARIASVIASCUPOMORCAMENTO", "Permite escolher a quantidade de vias a imprimir no fechamento").migrada();
  c.caixa("CKPERMITEACRESCIMOFECHAMENTOORCAMENTO", "Permite acréscimo no fechamento").migrada();
  c.caixa("CKIMPRIMIRFANTASIAORCAMENTO", "Imprimir nome fantasia da empresa na impressão do orçamento").migrada();
  c.spin("EDORCAMENTODIASVALIDADE", "Dias padrão para validade", 0, 9999);

  c.pagina("Módulos/TEF");
  c.comboIndice("CBXGP", "Selecionar o G.P.", itensGerenciadoresTef());
  c.gemea(Tipo::Inteiro, "TEF_TIPO", "CBXGP").somenteGravada();
  // In this and the next two entries the control has a name different from the key, so controle()
  // is needed to connect them.
  c.rotulado("TEF_REQ", "Diretório (transmissão)").nomeada().controle("TEFTRANSMISSAO");
  c.rotulado("TEF_REP", "Diretório (recepção)").nomeada().controle("TEFRECEPCAO");
  c.rotulado("TEF_VIAS", "Vias").nomeada().controle("TEFVIAS").padrao("02").migrada();

  c.pagina("Fiscal");
  c.caixa("CKUTILIZANFE", "Configuração Fiscal").migrada();

  c.pagina("Fiscal/Dados NFCe");
  c.grupo("NFCe");
  c.edit("EDNFCEJUSTIFICATIVACONTINGENCIA", "Justificativa de contingência:").migrada();
  c.caixa("CKNFCEEMITIREMCONTINGENCIA", "Sempre emitir em contingência").migrada();
  c.caixa("CKNFCESUGERIRCONTINGENCIA", "Sugerir emitir em contingência na ocorrência de erros").migrada();
  // The entry is an integer from 1 to 10 with "1" as its default, yet the migration copies it as a
  // text and leaves it empty when the older store has no value. Code that uses the copied value as
  // a number must allow for the empty text.
  c.spin("EDNFCENUMEROVIAS", "Número de vias na impressão:", 1, 10).migradaComoTexto();
  c.caixa("CKEMITEFISCALBALCAO", "Emite Fiscal").migrada();
  c.caixa("CKBFISCALVIATERMINAL", "Utilizar Série e Número via TERMINAL").gemea("NFCE_CONFIG_TERMINAL");

  c.pagina("Fiscal/Dados NFe");
  c.grupo("NFe");
  c.edit("EDNFECFOPSAIDAPADRAO", "CFOP de Saída padrão").migrada();
  c.edit("EDNFEINFOCOMPLEMENTARPADRAO", "Informações complementares padrão");

  c.pagina("Fiscal/Certificado");
  c.grupo("Certificado");
  c.edit("EDNFCESENHACERTIFICADO", "Senha").segredo().migrada();
  c.edit("EDNFCENUMSERIECERTIFICADO", "Número de Série").migrada();
  c.arquivo("EDNFCECAMINHOCERTIFICADO", "Caminho").migrada();
  c.caixa("CKNFCEASSINAR", "Assinar").migrada();
  c.edit("EDNFCESHA256", "Texto (SHA256)");
  c.grupo("Bibliotecas");
  c.comboIndice("CBNFCETIPOEMISSAOSSLLIB", "Tipo de Emissão (SSLLib)", "libNone|libOpenSSL|libCapicom|libCapicomDelphiSoap|libWinCrypt|libCustom").migrada();
  c.comboIndice("CBNFCECRYPTLIB", "CryptLib", "cryNone|cryOpenSSL|cryCapicom|cryWinCrypt").migrada();
  c.comboIndice("CBNFCEHTTPLIB", "HttpLib", "httpNone|httpWinINet|httpWinHttp|httpOpenSSL|httpIndy").migrada();
  c.comboIndice("CBNFCEXMLSIGNLIB", "XMLSignLib", "xsNone|xsXmlSec|xsMsXml|xsMsXmlCapicom|xsLibXml2").migrada();

  c.pagina("Fiscal/Geral");
  c.grupo("Geral");
  c.caixa("CKNFCESALVAR", "Salvar Arquivos de Envio e Resposta").migrada();
  c.pasta("EDNFCEPATHLOGS", "Pasta dos arquivos de envio e resposta");
  c.caixa("CKNFCEATUALIZARXML", "Atualizar XML").migrada();
  c.caixa("CKNFCEEXIBIRERROSCHEMA", "Exibir Erro Schema").migrada();
  c.edit("EDNFCEFORMATOALERTA", "Formato Alerta").migrada();
  c.caixa("CKNFCERETIRARACENTOS", "Retirar Acentos dos XMLs enviados").migrada();
  c.comboIndice("CBNFCEVERSAODF", "Versão Documento Fiscal", "ve200|ve300|ve310|ve400").migrada();
  c.comboIndice("CBNFCEMODELODF", "Modelo Documento Fiscal", "moNFe|moNFCe").oculta();
  c.edit("EDNFCEIDTOKEN", "IdToken/IdCSC").migrada();
  c.edit("EDNFCETOKEN", "Token/CSC").segredo().migrada();
  c.pasta("EDNFCEPATHSCHEMAS", "Diretórios com os arquivos XSD(Schemas)");

  c.pagina("Fiscal/WebService");
  c.grupo("WebService");
  c.caixa("CKNCFEVISUALIZAR", "Visualizar Mensagem").migrada();
  c.comboTexto("CBNFCEUF", "Selecione UF de Destino:", "AC|AL|AP|AM|BA|CE|DF|ES|GO|MA|MT|MS|MG|PA|PB|PR|PE|PI|RJ|RN|RS|RO|RR|SC|SP|SE|TO").migrada();
  c.caixa("CKNCFESALVARSOAP", "Salvar envelope SOAP").migrada();
  // The default is "0", the position of "Produção", so an installation without a stored value
  // points to the production environment. Swapping the two items would turn every saved choice
  // into its opposite.
  c.opcoes("RGNFCETIPOAMB", "Selecione o Ambiente de Destino", "Produção|Homologação").migrada();
  // The value is given twice because padrao() and migrada() fill separate fields: the first serves
  // a key missing from the ini file, the second a key missing from the older store. Keep the two
  // equal when changing it. The same holds for the attempts, interval and wait further down.
  c.edit("EDNFCETIMEOUT", "Timeout (segundos)").padrao("20").migrada("20");
  c.grupo("Autoridades certificadoras");
  c.arquivo("EDNFCEARQUIVOCA", "Arquivo de autoridades");
  c.pasta("EDNFCEPASTACA", "Pasta de autoridades");
  c.grupo("Proxy");
  c.edit("EDNFCEPROXYHOST", "Host").migrada();
  c.edit("EDNFCEPROXYPORTA", "Porta").migrada();
  c.edit("EDNFCEPROXYUSER", "Usuário").migrada();
  c.edit("EDNFCEPROXYSENHA", "Senha").segredo().migrada();
  c.grupo("Retorno de Envio de NFe");
  c.caixa("CKNCFEAJUSTARAUT", "Ajustar Automaticamente prop. \"Aguardar\"").migrada();
  c.edit("EDNFCETENTATIVAS", "Tentativas").padrao("5").migrada("5");
  c.edit("EDNFCEINTERVALO", "Intervalo (segundos)").padrao("1").migrada("1");
  c.edit("EDNFCEAGUARDAR", "Aguardar (segundos)").padrao("1").migrada("1");

  c.pagina("Fiscal/DANFe");
  c.grupo("NFCe");
  c.comboIndice("CBNFCETIPODANFE", "Tipo de DANFe", "tiSemGeracao|tiRetrato|tiPaisagem|tiSimplificado|tiNFCe|tiMsgEletronica").migrada();
  c.grupo("NFe");
  c.comboIndice("CBNFETIPODANFE", "Tipo de DANFe", "tiSemGeracao|tiRetrato|tiPaisagem|tiSimplificado|tiNFCe|tiMsgEletronica").migrada();

  c.pagina("Fiscal/Contador");
  c.edit("CONTADOR_CPF", "CPF / CNPJ da Contabilidade").nomeada().migrada();

  c.pagina("Fiscal/MFe");
  c.caixa("CKUTILIZASAT", "Utiliza SAT / MFE").migrada();
  c.grupo("SAT / MFE");
  c.comboIndice("SATMFE_MODELO", "Tipo Integração", "satNenhum|satDinamico_cdecl|satDinamico_stdcall|mfe_Diviveviri_XML").nomeada();
  c.edit("EDSATCODATIVACAO", "Código de ativação").segredo();
  c.comboLista("CBINDRATISSQN", "Ind. Rat. ISSQN", "Sim|Não").padrao("Sim");
  // The control keeps the text "Sim" or "Não" and this twin keeps the position, 0 or 1. The two
  // defaults agree, since "Sim" is position 0 and the twin starts at "0"; putting "Não" first
  // would break that.
  c.gemea(Tipo::Inteiro, "SATMFE_RAT_ISSQN", "CBINDRATISSQN");
  c.comboLista("CBINDEXIGISSQN", "Ind. Exig. ISSQN", "Sim|Não").padrao("Sim");
  c.gemea(Tipo::Inteiro, "SATMFE_EXIGE_ISSQN", "CBINDEXIGISSQN");
  c.edit("EDSWHCNPJ", "CNPJ Sw. House");
  c.edit("EDASSSWH", "Assinatura Sw. House (344 caracteres)").segredo();
  c.arquivo("EDCAMINHODLLSAT", "Caminho DLL");
  c.edit("EDSATVERSAOLAYOUT", "Versão Layout").padrao("00.07").migrada();
  c.opcoes("RGTIPOSISSAT", "Sistema utilizado", "SAT|MFE");
  c.grupo("Configurações de Rede");
  c.opcoes("RGSATREDETIPOINTER", "Tipo Rede", "ETHE|WIFI");
  c.opcoes("RGSATREDETIPOLAN", "  Tipo Rede  ", "DHCP|PPPoE|IPFIX");
  c.grupo("IPFIX");
  c.edit("EDSATREDEIP", "IP");
  c.edit("EDSATREDEMASK", "Mask");
  c.edit("EDSATREDEGW", "Gateway");
  c.edit("EDSATREDEDNS1", "DNS1");
  c.edit("EDSATREDEDNS2", "DNS2");
  c.grupo("PPPoE");
  c.edit("EDSATREDEUSUARIO", "Usuario");
  c.edit("EDSATREDESENHA", "Senha").segredo();
  c.grupo("WiFi");
  c.edit("EDSATREDESSID", "SSID:");
  c.comboIndice("CBSATREDESEG", "Seg:", "NONE|WEP|WPA-PERSONAL|WPA-ENTERPRISE");
  c.edit("EDSATREDECODIGO", "Senha").segredo();
  c.grupo("Proxy");
  // The digit at the start of each item is part of the text and matches its position, which is
  // what is stored. The items must stay in this order for the captions to tell the truth.
  c.comboIndice("CBSATREDEPROXY", "Proxy", "0= Não usa proxy|1= Proxy com configuração|2= Proxy transparente");
  c.edit("EDSATREDEPROXYIP", "IP");
  c.spin("EDSATREDEPROXYPORTA", "Porta", 0, 999999);
  c.edit("EDSATREDEPROXYUSER", "Usuario");
  c.edit("EDSATREDEPROXYSENHA", "Senha").segredo();
  c.grupo("MFE Diviveviri");
  c.pasta("EDMFEINPUT", "Pasta de Entrada").oculta();
  c.pasta("EDMFEOUTPUT", "Pasta de Saída").oculta();
  c.edit("EDMFETIMEOUT", "Timeout").oculta();
  c.edit("EDMFECHAVEVALIDADOR", "Chave do Validador").oculta();

  c.pagina("Fiscal/Arquivos");
  c.pasta("EDSATDIRETORIOXML", "Diretório XML (cupons)").oculta();

  c.pagina("Periféricos/Gaveta");
  c.caixa("CKUTILIZAGAVETA", "Utiliza gaveta de dinheiro").migrada();
  c.grupo("Configurações");
  c.comboIndice("CBMODELOIMPGAVETA", "Modelo da Impressora", "ppTexto|ppEscPosEpson|ppEscBematech|ppEscDaruma|ppEscVox|ppEscDiebold|ppEscEpsonP2|ppCustomPos|ppEscPosStar|ppEscZJiang|ppEscGPrinter|ppEscDatecs|ppEscSunmi|ppExterno").nomeada().migrada();
  c.comboTexto("CBPORTAIMPGAVETA", "Compartilhamento / Porta", "COM1|COM2|COM3|COM4|LPT1|LPT2");
  c.caixa("CKDESABILTAABERTURAAUTO", "Desabilitar abertura automática");

  c.pagina("Periféricos/Balança");
  c.caixa("CKUTILIZABALANCA", "Utiliza balança").migrada();
  c.grupo("Configurações");
  c.comboIndice("CBBALANCAMODELO", "Modelo", itensModelosBalanca()).nomeada();
  c.comboTexto("CBBALANCAPORTASERIAL", "Porta Serial", "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8").migrada();
  c.comboTexto("CBBALANCABAUD", "Baud rate", "110|300|600|1200|2400|4800|9600|14400|19200|38400|56000|57600").padrao("9600").migrada();
  c.comboTexto("CBBALANCADATABITS", "Data Bits", "5|6|7|8").padrao("8").migrada();
  c.comboIndice("CBBALANCAPARITY", "Parity", "none|odd|even|mark|space").nomeada();
  c.comboIndice("CBBALANCASTOPBITS", "Stop Bits", "s1|s1,5|s2").nomeada();
  c.comboIndice("CBBALANCAHANDSHAKING", "Handshaking", "Nenhum|XON/XOFF|RTS/CTS|DTR/DSR").nomeada();
  c.spin("EDBALANCATIMEOUT", "TimeOut", 0, 5000);
  c.grupo("Etiqueta / Código de Barras");
  c.spin("EDBALANCALARGURACODIGOBARRAS", "Largura do código de barras (A)", 12, 150).migrada();
  c.spin("EDBALANCACODIGOBARRASDIGITOINICIAL", "Dígito inicial (C)", 0, 9).migrada();
  // The lower limit also serves as the default here, so a missing key reads as "4". The initial
  // digit above starts at 0 and keeps "0".
  c.spin("EDBALANCALARGURACODIGOPRODUTO", "Largura do código do produto (B)", 4, 6).migrada();

  c.pagina("Integrações");
  c.grupo("Aceite automático");
  c.chave("INTEGRACAO_ACEITA_AUTOMATICO", "Ativar").nomeada().migrada();
  c.caixa("IMPRIMIR_PRODUCAO_AUTOMATICO", "Imprimir via PRODUÇÃO").nomeada();
  c.caixa("INTEGRACAO_IMP_MOTOBOY", "Imprimir via MOTOBOY?").nomeada().migrada();

  c.pagina("Backup");
  c.grupo("Backup Local");
  c.arquivo("EDCAMINHOPGDUMP", "( Caminho : C://arquivosdeprogramas/posrgresql/bin )");
  c.pasta("EDREPOSITORIOBKP", "Diretório 1 ( Disco C:/ )");
  c.pasta("EDREPOSITORIOBKP2", "Diretório 2 ( Pen Drive )").oculta();
  c.caixa("CKBACKUPAUTOMATICO", "Executar backup automaticamente neste computador").oculta().migrada();
  c.caixa("CKBACKUPAUTOMATICOEXCLUIRANTIGOS", "Excluir arquivos de backup antigos (mantém os 4 mais novos)").oculta().migrada();

  // ----- kept by the store only: read elsewhere, copied by the migration
  c.loja(Tipo::Logico, "PRE_CKTERMOPARCIALBUSCA").migrada();
  c.loja(Tipo::Logico, "PRE_FECHAMENTODELIVERYCKIMPCUPOM").migrada();
  c.loja(Tipo::Logico, "CKREPLICAIMPRESSAOCOZINHA").migrada();
  c.loja(Tipo::Logico, "CKFACIONADOMAIORVALORMESA").migrada();
  c.loja(Tipo::Logico, "CKLIBERACAOPOSFECHAMENTOMESA").migrada();
  c.loja(Tipo::Logico, "CKCEDERTROCOGARCOMMESA").migrada();
  c.loja(Tipo::Logico, "CKOCULTARVALORESMESA").migrada();
  c.loja(Tipo::Logico, "CKEXIGIR70PCVALORUNITMESA").migrada();
  c.loja(Tipo::Logico, "CKFRACIONADO70PCCATDIFFMESA").migrada();
  c.loja(Tipo::Logico, "CKFACIONADOMAIORVALORDELIVERY").migrada();
  c.loja(Tipo::Logico, "CKCEDERTROCOENTREGADORDELIVERY").migrada();
  c.loja(Tipo::Logico, "CKFRACIONADO70PCCATDIFFDELIVERY").migrada();
  c.loja(Tipo::Logico, "CKEXIGIR70PCVALORUNITDELIVERY").migrada();
  c.loja(Tipo::Logico, "CKALTERARVALORUNITARIOPDV").migrada();
  c.loja(Tipo::Logico, "CKFACIONADOMAIORVALORBALCAO").migrada();
  c.loja(Tipo::Logico, "CKEXIBECODPRODUTOBALCAOTOUCH").migrada();
  c.loja(Tipo::Logico, "CKOCULTAOBSTECLADOBALCAOTOUCH").migrada();
  c.loja(Tipo::Logico, "PRE_FECHAMENTOMESACKIMPCUPOM").migrada();
  c.loja(Tipo::Logico, "PRE_FECHAMENTOPDVCKIMPCUPOM").migrada();
  c.loja(Tipo::Logico, "IMPRIMIR_DESPACHAR").migrada();
  c.loja(Tipo::Logico, "ATIVAR_SITE").migrada();
  c.loja(Tipo::Logico, "ABRIR_TREMOLINSERVER").migrada();
  c.loja(Tipo::Logico, "SUPORTEESCPOS").migrada();
  c.loja(Tipo::Texto, "ASSINATURA_VALIDACAO").migrada();
  c.loja(Tipo::Texto, "CAMIMPBALCAO").migrada();
  c.loja(Tipo::Texto, "CAMIMPCOZINHA").migrada();
  c.loja(Tipo::Texto, "CAMIMPCAIXA").migrada();
  c.loja(Tipo::Texto, "CAMIMPDELIVERY").migrada();
  c.loja(Tipo::Texto, "CAMIMPBAR1").migrada();
  c.loja(Tipo::Texto, "CAMIMPBAR2").migrada();
  c.loja(Tipo::Texto, "EDEMAILENVIOCFE").migrada();
  // This key and COLUNAS_CAT are two independent entries: loja() links nothing, so neither names
  // the other as its twin, unlike LINHAS_CAT, which is the twin of a control.
  c.loja(Tipo::Texto, "EDTCOLUNASCATEGORIAS").migrada();
  c.loja(Tipo::Texto, "COLUNAS_CAT").migrada();
  c.loja(Tipo::Texto, "CAMIMPCOZINHA2").migrada();
  c.loja(Tipo::Texto, "CAMIMPMOBILE").migrada();
  c.loja(Tipo::Inteiro, "PRE_INDICEMONITORPRODUCAO").migrada();
  c.loja(Tipo::Inteiro, "MODELONAOFISCAL").migrada();
  c.loja(Tipo::Inteiro, "LINHASENTREEXTRATOS").migrada();
  // The "48" applies only to the copy from the older store. In the catalogue itself the key keeps
  // the integer zero as its default.
  c.loja(Tipo::Inteiro, "COLUNAS").migrada("48");
  c.loja(Tipo::Inteiro, "CXMODOIMPBAR2").migrada();
  c.loja(Tipo::Inteiro, "CXMODOIMPCOZINHA2").migrada();
  c.loja(Tipo::Inteiro, "CXMODOIMPCAIXA").migrada();
  c.loja(Tipo::Inteiro, "CXMODOIMPDELIVERY").migrada();
  c.loja(Tipo::Inteiro, "CXMODOIMPMOBILE").migrada();
  c.loja(Tipo::Inteiro, "CXMODOIMPBALCAO").migrada();
  c.loja(Tipo::Inteiro, "CXMODOIMPCOZINHA").migrada();
  c.loja(Tipo::Inteiro, "CXMODOIMPBAR").migrada();
  c.loja(Tipo::Inteiro, "CBNFCEFORMAEMISSAO").migrada();
  // From here on the keys are not marked for the migration, so a value of the same name in the
  // older store is not copied on their account.
  c.loja(Tipo::Logico, "PERGUNTA_IMPRIMIR_PROD");
  c.loja(Tipo::Logico, "PRODUCAO_TICKET");
  c.loja(Tipo::Logico, "IMPMOBILE_ATIVO");
  c.loja(Tipo::Logico, "IMPRESSORA_REPLICAR_PRODUCAO");
  c.loja(Tipo::Texto, "WHATS_URL_GATEWAY");
  c.loja(Tipo::Texto, "WHATS_CHAVE_PADRAO").segredo();
  c.loja(Tipo::Texto, "WHATS_TELEFONE_PADRAO");
  c.loja(Tipo::Texto, "IBPT_URL_DOWNLOAD");
  c.loja(Tipo::Texto, "IBPT_URL_API");
  c.loja(Tipo::Texto, "IBPT_TOKEN").segredo();
  c.loja(Tipo::Texto, "DFE_SISTEMA_IMPRESSAO");
  c.loja(Tipo::Logico, "MESA_BALCAO", "1", "IMPRIMIR");
  c.loja(Tipo::Logico, "DELIVERY", "1", "IMPRIMIR");
  c.loja(Tipo::Logico, "PDV", "1", "IMPRIMIR");
  c.loja(Tipo::Logico, "DESPACHAR", "1", "IMPRIMIR");
  // lista_ is a member of the local object and not a local variable itself, so the language would
  // not move it without being told. The builder is discarded right after, so emptying it does no
  // harm.
  return std::move(c.lista_);
}

}  // namespace

// The starting value of each kind in its stored form: an empty text for Texto and "0" for the
// others, which means false for a logical value. A kind added later would get "0" unless it is
// handled here.
QString ValorZero(Tipo tipo) { return tipo == Tipo::Texto ? QString() : QStringLiteral("0"); }

// Built on the first call and kept until the program ends; the language makes sure that two
// threads calling at once build it a single time. If montar() throws, nothing is kept and the next
// call tries again.
const QVector<ChaveConfiguracao>& Catalogo() {
  static const QVector<ChaveConfiguracao> catalogo = montar();
  return catalogo;
}

// Returns null when the key is unknown, so callers must test the result or use Chave(). The name
// is trimmed and compared without regard to case. The hash holds positions in the catalogue, and
// the pointer returned refers to the catalogue's own entry, which the caller must not delete.
const ChaveConfiguracao* Procurar(const QString& chave) {
  static const QHash<QString, qsizetype> indice = [] {
    QHash<QString, qsizetype> h;
    const QVector<ChaveConfiguracao>& c = Catalogo();
    for (qsizetype i = 0; i < c.size(); ++i) {
      // Key and section are joined with a line break, which cannot occur in an ini key, so two
      // different pairs cannot give the same string. The same key name may therefore exist once in
      // each section.
      const QString k = c[i].chave.toUpper() + QLatin1Char('\n') + c[i].secao.toUpper();
      // Catches a key listed twice, also when the names differ only in case or when one of them is
      // a twin. The test runs on the first lookup and not when the catalogue is built. Since the
      // exception leaves the static uninitialised, every later lookup builds the index again and
      // fails in the same way.
      if (h.contains(k)) throw std::logic_error("catálogo de configurações: chave repetida");
      h.insert(k, i);
    }
    return h;
  }();
  // GERAL is tried first, so it would win if a key existed in both sections. A search for "pdv"
  // misses with GERAL and then finds the entry of IMPRIMIR. An entry in a third section would be
  // indexed but never found until that section is added here.
  for (const char* secao : {"GERAL", "IMPRIMIR"}) {
    const auto it = indice.constFind(chave.trimmed().toUpper() + QLatin1Char('\n') + QLatin1String(secao));
    if (it != indice.constEnd()) return &Catalogo()[*it];
  }
  return nullptr;
}

// For callers that name a key in code, where an unknown name is a programming error and not a
// condition to handle: it throws instead of returning null.
const ChaveConfiguracao& Chave(const QString& chave, Tipo tipo) {
  const ChaveConfiguracao* c = Procurar(chave);
  if (!c) throw std::logic_error("chave de configuração fora do catálogo: " + chave.toStdString());
  // Keeps a key from being read as another kind, which matters most for twins: CBINDRATISSQN must
  // be asked for as Texto and SATMFE_RAT_ISSQN as Inteiro, although both belong to the same
  // control.
  if (c->tipo != tipo) throw std::logic_error("chave de configuração lida com outro tipo: " + chave.toStdString());
  return *c;
}

}  // namespace cfg
