/*
 * Writes a fiscal document as XML and, when a layout is loaded, fills the records of its TXT form
 * from the same calls. wGrupo opens and closes groups and wCampo writes fields: each value is
 * formatted, checked, sent to gtCampo and then appended to the XML. Problems found by the checks
 * are collected by wAlerta and do not stop the writing. The group's id ties the two forms
 * together: gtNivel copies the layout records of that id, and gtCampo fills their placeholders.
 * gtAjustarRegistros comes after the last field and before the TXT is read or saved; Reiniciar
 * comes before another document.
 */
#include "fiscal/dfe/Gerador.h"

#include <QSaveFile>
#include <QSet>
#include <cmath>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/FormatacaoCampo.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/dfe/Validacoes.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

namespace dfe {
namespace {

const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");

// "|a|b|" lists: does the tag text begin with one of the entries?
// (Walked in place: it runs for every group written.)
bool combina(const QString& lista, const QString& tag) {
  const QStringView l(lista);
  for (qsizetype ini = 0; ini < l.size();) {
    qsizetype fim = l.indexOf(QLatin1Char('|'), ini);
    if (fim < 0) fim = l.size();
    // Entries match as prefixes, so "det" also covers "detPag". The test fim > ini skips the empty
    // entry before the first "|", which would otherwise match every tag.
    if (fim > ini && tag.startsWith(l.mid(ini, fim - ini))) return true;
    ini = fim + 1;
  }
  return false;
}

}  // namespace

// The emptiness is kept apart from the text because an optional zero has a text, such as "0.00",
// and still counts as empty.
struct TGerador::Conteudo {
  QString texto;
  bool vazio = false;
};

// Turns a value into its text and decides whether it counts as empty, with alerts for content that
// does not read. The limits are references because decimal fields widen them for the length check
// that wCampo makes afterwards.
TGerador::Conteudo TGerador::formatar(TvvnTipoCampo tipo, const Valor& valor, int& min, int& max, int ocorrencias,
                                      const TTextoCampo& ID, const QString& TAG, const TTextoCampo& Descricao) {
  Conteudo c;
  const auto alertar = [&](const QString& msg) { wAlerta(TrimControle(ID.Texto()), TAG, Descricao.Texto(), msg); };
  auto alertarValor = [&] { alertar(kConteudoInvalido + QStringLiteral(" [") + valor.AsString() + QLatin1Char(']')); };
  switch (tipo) {
    case tcStr:
      c.texto = TrimControle(valor.AsString());
      c.vazio = c.texto.isEmpty();
      return c;
    case tcStrOrig:
      c.texto = valor.AsString();
      c.vazio = c.texto.isEmpty();
      return c;
    case tcNumStr:
      c.texto = TrimControle(valor.AsString());
      // Emptiness is taken before the zero fill, which would make a missing number look like a
      // given one.
      c.vazio = c.texto.isEmpty();
      c.texto = PreencherZerosCampo(c.texto, min);
      return c;
    case tcEsp:
      c.texto = TrimControle(valor.AsString());
      c.vazio = c.texto.isEmpty();
      // An empty optional field is no content to check.
      if ((!c.vazio || ocorrencias == 1) && !TextoNumerico(c.texto)) alertar(kConteudoInvalido);
      return c;
    case tcInt:
    case tcInt64: {
      std::int64_t n = 0;
      if (!LerInteiroCampo(valor, tipo == tcInt64, n) && !ValorEmBranco(valor)) alertarValor();
      c.texto = PreencherZerosCampo(QString::number(n), min);
      // A zero counts as empty just in an optional field, which is then left out; a mandatory one
      // is written as zero.
      c.vazio = n == 0 && ocorrencias == 0;
      return c;
    }
    // No boolean counts as empty, so an optional false is written too. A value that does not read
    // gives an alert and "false", where an unreadable date raises.
    case tcBoolStr: {
      bool b = false;
      try {
        b = valor.AsBoolean();
      } catch (const std::invalid_argument&) {
        alertarValor();
      }
      c.texto = b ? QStringLiteral("true") : QStringLiteral("false");
      return c;
    }
    default:
      break;
  }
  if (const int casas = CasasDecimais(tipo)) {
    // Callers give lengths in digits alone: limits of 3 and 15 become 4 and 16 once the separator
    // is written. Without a separator they stay as given.
    if (!Opcoes.SuprimirDecimais) {
      ++min;  // the separator counts
      ++max;
    }
    bool zero = false;
    if (!FormatarDecimalCampo(valor, casas, Opcoes.SuprimirDecimais, c.texto, zero) && !ValorEmBranco(valor)) alertarValor();
    if (Opcoes.DecimalChar != QLatin1Char('.')) c.texto.replace(QLatin1Char('.'), Opcoes.DecimalChar);
    c.texto = PreencherZerosCampo(c.texto, min);
    c.vazio = zero && ocorrencias == 0;
    return c;
  }
  // Dates and times; an unreadable one raises std::invalid_argument to the writer.
  const DataHora d = valor.AsDataHora();
  // For the two time types midnight is the empty value; the others are empty on the date of a
  // default DataHora. An empty one keeps an empty text.
  c.vazio = (tipo == tcHor || tipo == tcHorCFe) ? d.Hora() == QTime(0, 0) : d.Data() == DataHora().Data();
  if (!c.vazio) c.texto = FormatarDataCampo(tipo, d);
  return c;
}

// Writes one field to both forms. ocorrencias is 1 for a mandatory field and 0 for an optional
// one; a negative value skips the field, checks included. Alerts come first, so they are also
// collected when Opcoes.SomenteValidar stops the writing.
void TGerador::wCampo(TvvnTipoCampo Tipo, const TTextoCampo& ID, const QString& TAG, int16 min, int16 max,
                      int16 ocorrencias, const Valor& valor, const TTextoCampo& Descricao, bool ParseTextoXML,
                      const QString& Atributo) {
  if (ocorrencias < 0) return;
  const QString atributo = TrimControle(Atributo);
  const QString tag = Prefixo + TrimControle(TAG);
  int minimo = min, maximo = max;
  const Conteudo c = formatar(Tipo, valor, minimo, maximo, ocorrencias, ID, tag, Descricao);

  QString msg;
  const qsizetype tamanho = ComprimentoCampo(c.texto);
  // A minimum of 0 lets a mandatory field be empty without an alert; escreverDocumento relies on
  // this for its empty element.
  const bool nenhumValor = ocorrencias == 1 && c.vazio && minimo > 0;
  if (nenhumValor) msg = QStringLiteral("Nenhum valor informado");
  else if (!c.texto.isEmpty() && tamanho < minimo) msg = QStringLiteral("Tamanho menor que o mínimo permitido");
  if (tamanho > maximo) msg = QStringLiteral("Tamanho maior que o máximo permitido");
  if (!msg.isEmpty() && !c.vazio) {  // (a) always has an empty value
    msg += QStringLiteral(" [") + valor.AsString() + QLatin1Char(']');
  }
  if (!msg.isEmpty()) wAlerta(TrimControle(ID.Texto()), tag, Descricao.Texto(), msg);

  if (Opcoes.SomenteValidar) return;
  // The TXT form takes the text before any XML escaping. An empty value is passed on as well, so
  // that its placeholder is closed rather than left open.
  gtCampo(tag, c.vazio ? QString() : c.texto);

  const QStringView branco = atributo.isEmpty() ? QStringView() : QStringView(u" ");
  // A mandatory empty field still gives an empty element, an optional empty one gives nothing, and
  // the rest are written with their content. With ParseTextoXML off the content goes in as it is,
  // so it must already be valid XML text.
  if (ocorrencias == 1 && c.vazio) {
    if (Opcoes.TagVaziaNoFormatoResumido) escreverLinha({u"<", tag, branco, atributo, u"/>"});
    else escreverLinha({u"<", tag, branco, atributo, u"></", tag, u">"});
  } else if (ocorrencias == 1 || !c.vazio) {
    const QString conteudo = ParseTextoXML ? PrepararTextoXML(Opcoes.RetirarEspacos, c.texto, Opcoes.RetirarAcentos,
                                                              true, Opcoes.QuebraLinha)
                                           : c.texto;
    escreverLinha({u"<", tag, branco, atributo, u">", conteudo, u"</", tag, u">"});
  }
}

void TGerador::escreverLinha(std::initializer_list<QStringView> partes) {
  if (Opcoes.IdentarXML) {
    // A size of 2 at level 3 gives 6 blanks. The level can drop below zero through
    // FIgnorarTagIdentacao, hence the test before the blanks are built.
    const int brancos = Opcoes.TamanhoIdentacao * Opcoes.FNivelIdentacao;
    if (brancos > 0) ArquivoFormatoXML += QString(brancos, QLatin1Char(' '));
  }
  for (const QStringView p : partes) ArquivoFormatoXML += p;
  if (Opcoes.IdentarXML) ArquivoFormatoXML += QStringLiteral("\r\n");
}

void TGerador::wGrupo(const QString& TAG, const QString& ID, bool Identar) {
  const bool fim = TAG.startsWith(QLatin1Char('/'));
  // The prefix goes after the slash: with "ns:", "/ide" becomes "/ns:ide".
  const QString tag = fim ? QLatin1Char('/') + Prefixo + TAG.mid(1) : Prefixo + TAG;
  // Must precede the gtCampo call below, which fills the records opened under the current id.
  gtNivel(ID);

  // A start tag with attributes gives the TXT form its first attribute
  // (no work at all while the TXT form is off).
  const bool txt = !LayoutArquivoTXT.isEmpty() || GravarCamposTXT;
  if (txt && (tag.contains(QLatin1String("=\"")) || tag.contains(QLatin1String("= \"")))) {
    // For a tag such as det nItem="1" the name is what lies between the blank and "=", and the
    // value what lies between the first two quotes.
    const qsizetype branco = tag.indexOf(QLatin1Char(' '));
    const qsizetype sinal = tag.indexOf(QLatin1Char('='), branco + 1);
    const qsizetype aspas1 = tag.indexOf(QLatin1Char('"'));
    const qsizetype aspas2 = tag.indexOf(QLatin1Char('"'), aspas1 + 1);
    if (branco >= 0 && sinal > branco && aspas2 > aspas1) {
      // The attribute as the XML holds it, escaped; the TXT form takes its text.
      gtCampo(tag.mid(branco + 1, sinal - branco - 1).trimmed(),
              DecodificarTextoXML(tag.mid(aspas1 + 1, aspas2 - aspas1 - 1)));
    }
  }

  // FTagNivel is the path of open groups that wAlerta puts in place of %TAGNIVEL%. Tags listed in
  // FIgnorarTagNivel neither enter nor leave it.
  if (!combina(FIgnorarTagNivel, tag)) {
    if (!fim) {
      FTagNivel += QLatin1Char('<') + tag + QLatin1Char('>');
    } else if (tag.mid(1).startsWith(QLatin1String("det"))) {
      // Closing a tag whose name begins with "det" cuts the path at its first "<det", so whatever
      // was still open beneath goes with it.
      const qsizetype det = FTagNivel.indexOf(QLatin1String("<det"));
      FTagNivel.truncate(det < 0 ? 0 : det);
    } else {
      // The first entry of that name, opened with attributes or without: a
      // group that carries an attribute (forDia dia="1") must leave the path
      // when it ends too, or every later alert names it.
      const QString nome = tag.mid(1);
      const QString aberta = QLatin1Char('<') + nome + QLatin1Char('>');
      qsizetype p = FTagNivel.indexOf(aberta);
      qsizetype n = aberta.size();
      // The blank after the name keeps a longer name with the same beginning from matching.
      const qsizetype comAtributo = FTagNivel.indexOf(QLatin1Char('<') + nome + QLatin1Char(' '));
      const qsizetype fecha = comAtributo < 0 ? -1 : FTagNivel.indexOf(QLatin1Char('>'), comAtributo);
      if (fecha > comAtributo && (p < 0 || comAtributo < p)) {
        p = comAtributo;
        // Both brackets are counted: an entry from position 20 to its ">" at 35 is 16 characters
        // long.
        n = fecha - comAtributo + 1;
      }
      if (p >= 0) FTagNivel.remove(p, n);
    }
  }

  // The level drops before the end tag is written and rises after the start tag, so the two stand
  // in the same column and the content one step further in.
  if (fim && Identar) --Opcoes.FNivelIdentacao;
  if (combina(FIgnorarTagIdentacao, tag)) --Opcoes.FNivelIdentacao;
  escreverLinha({u"<", tag, u">"});
  if (!fim && Identar) ++Opcoes.FNivelIdentacao;
}

// Writes the number as CNPJ or CPF, as PrepararCNPJCPF decides. The minimum of 0 keeps wCampo from
// reporting a missing or short number; the checks here do that instead. The final size check runs
// whatever the earlier ones found, so one number can bring several alerts.
void TGerador::wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF, bool obrigatorio,
                             bool PreencheZeros) {
  const NumeroCNPJCPF doc = PrepararCNPJCPF(CNPJCPF, obrigatorio, PreencheZeros);
  const int16 ocorrencias = obrigatorio ? 1 : 0;
  if (!doc.cpf) {
    wCampo(tcStr, ID1, QStringLiteral("CNPJ"), 0, 14, ocorrencias, doc.numero);
    if (!doc.numero.isEmpty() && !ValidarCNPJ(doc.numero))
      wAlerta(ID1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), kConteudoInvalido);
  } else {
    wCampo(tcStr, ID2, QStringLiteral("CPF"), 0, 11, ocorrencias, doc.numero);
    if (!ValidarCPF(doc.numero)) wAlerta(ID2, QStringLiteral("CPF"), QStringLiteral("CPF"), kConteudoInvalido);
  }
  if (!TamanhoCNPJCPFValido(doc.numero)) {
    wAlerta(ID1 + QLatin1Char('-') + ID2, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"), kConteudoInvalido);
  }
}

namespace {

// What sets the two documents apart, so that wCampoCNPJ and wCampoCPF can share escreverDocumento;
// tamanho serves as both minimum and maximum length.
struct Documento {
  const char* tag;
  std::int16_t tamanho;
  const char* descricao;
  bool (*validar)(const QString&);
};

void escreverDocumento(TGerador& g, const Documento& doc, const QString& ID, const QString& numero, int cPais,
                              bool obrigatorio) {
  const QString tag = QString::fromLatin1(doc.tag);
  if (cPais != 1058) {
    // With limits of 0 and one occurrence, wCampo writes the empty element and raises no alert;
    // the number passed in is ignored.
    g.wCampo(tcStr, ID, tag, 0, 0, 1, QString());  // foreign parties carry an empty element
    return;
  }
  const QString digitos = txt::ApenasDigitos(TrimControle(numero));
  const QString descricao = QString::fromLatin1(doc.descricao);
  g.wCampo(tcEsp, ID, tag, doc.tamanho, doc.tamanho, obrigatorio ? 1 : 0, digitos, descricao);
  // An empty optional number is not validated. An empty mandatory one is, on top of the alert that
  // wCampo gives for the missing value.
  if ((!digitos.isEmpty() || obrigatorio) && !doc.validar(digitos)) g.wAlerta(ID, tag, descricao, kConteudoInvalido);
}

}  // namespace

void TGerador::wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio) {
  escreverDocumento(*this, {"CNPJ", 14, "CNPJ(MF)", ValidarCNPJ}, ID, CNPJ, cPais, obrigatorio);
}

void TGerador::wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio) {
  escreverDocumento(*this, {"CPF", 11, "CPF", ValidarCPF}, ID, CPF, cPais, obrigatorio);
}

// Collects a line built from Opcoes.FormatoAlerta and nothing more: no exception is raised, so the
// caller must look at ListaDeAlertas afterwards. The path inserted is the one open at the moment
// of the call, and a blank message adds nothing.
void TGerador::wAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Alerta) {
  if (TrimControle(Alerta).isEmpty()) return;
  QString linha = Opcoes.FormatoAlerta;
  linha.replace(QLatin1String("%TAGNIVEL%"), FTagNivel)
      .replace(QLatin1String("%TAG%"), TAG)
      .replace(QLatin1String("%ID%"), ID)
      .replace(QLatin1String("%MSG%"), Alerta)
      .replace(QLatin1String("%DESCRICAO%"), TrimControle(Descricao));
  ListaDeAlertas.append(linha);
}

// Appends the text as it stands, with no escaping, indentation or TXT counterpart.
void TGerador::wTexto(const QString& Texto) { ArquivoFormatoXML += Texto; }

// Clears what the last document left behind, but keeps the layout and its index for the next.
// FAbertasPorId holds positions in FLinhasTXT, so the two must be emptied together.
void TGerador::Reiniciar() {
  ArquivoFormatoXML.clear();
  FLinhasTXT.clear();
  FLinhasTXTFechadas = 0;
  FAbertasPorId.clear();
  ListaDeAlertas.clear();
  IDNivel.clear();
  FTagNivel.clear();
  Opcoes.FNivelIdentacao = 0;
}

namespace {

const QChar kFimCampo(0x00A8);  // "¨" closes a placeholder

// The bracketed ids a line holds ("<B01>" gives B01): what "the line contains
// <ID>" tests, answered once per line instead of once per field.
QStringList idsDaLinha(const QString& linha) {
  QStringList ids;
  qsizetype de = linha.indexOf(QLatin1Char('<'));
  while (de >= 0) {
    const qsizetype ate = linha.indexOf(QLatin1Char('>'), de + 1);
    if (ate < 0) break;
    // Goes back to the nearest "<" before the ">", so a stray one is passed over: "a<b<B01>" gives
    // B01.
    const qsizetype outro = linha.lastIndexOf(QLatin1Char('<'), ate);
    ids.append(linha.mid(outro + 1, ate - outro - 1));
    de = linha.indexOf(QLatin1Char('<'), ate + 1);
  }
  return ids;
}

// A field's content must not end or split its record: line breaks inside a
// value become the line-break replacement, as in the XML; the separator "|"
// (also one the replacement brings) becomes "/", and any other control
// character a blank. "PIZZA|GRANDE" is written "PIZZA/GRANDE", one field.
QString ConteudoCampoTXT(const QString& conteudo, const QString& quebra) {
  QString s = conteudo;
  if (s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')))
    s.replace(QStringLiteral("\r\n"), quebra).replace(QLatin1Char('\r'), quebra).replace(QLatin1Char('\n'), quebra);
  for (QChar& c : s) {
    if (c == QLatin1Char('|')) c = QLatin1Char('/');
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  }
  return s;
}

}  // namespace

void TGerador::indexarLayout() {
  // Qt lists share their data until one of them is changed. Still sharing therefore means that the
  // layout is the one indexed, and the check costs no comparison of texts; a changed or reloaded
  // layout fails it and is indexed again.
  if (FLayoutIndexado.isSharedWith(LayoutArquivoTXT) && FLayoutIndexado.size() == LayoutArquivoTXT.size()) return;
  FLayoutIndexado = LayoutArquivoTXT;
  FLayoutPorId.clear();
  for (qsizetype i = 0; i < FLayoutIndexado.size(); ++i) {
    QStringList ids = idsDaLinha(FLayoutIndexado.at(i).toUpper());
    // A line naming an id twice would otherwise be listed twice and copied twice by gtNivel.
    ids.removeDuplicates();
    for (const QString& id : ids) FLayoutPorId[id].append(i);
  }
}

void TGerador::CarregarLayoutTXT(const QString& Texto) {
  LayoutArquivoTXT.clear();
  qsizetype i = 0;
  while (i < Texto.size()) {
    qsizetype fim = i;
    while (fim < Texto.size() && Texto[fim] != QLatin1Char('\r') && Texto[fim] != QLatin1Char('\n')) ++fim;
    LayoutArquivoTXT.append(Texto.mid(i, fim - i));
    // Taking a CR and then an LF makes one break of the pair. Blank lines in the middle stay as
    // empty records, while a break at the very end adds none: "A\r\nB\r\n" gives two lines.
    if (fim < Texto.size() && Texto[fim] == QLatin1Char('\r')) ++fim;
    if (fim < Texto.size() && Texto[fim] == QLatin1Char('\n')) ++fim;
    i = fim;
  }
}

void TGerador::gtNivel(const QString& ID) {
  // Set even without a layout, because gtCampo stores it with each field it records in
  // CamposTXTGravados.
  IDNivel = ID.toUpper();
  if (LayoutArquivoTXT.isEmpty() || ID.isEmpty()) return;
  indexarLayout();
  const auto registros = FLayoutPorId.constFind(IDNivel);
  if (registros == FLayoutPorId.cend()) return;
  // A new group of an id takes over its fields: the records of an earlier
  // group of that id (the previous item's) keep what they hold, so a
  // placeholder one item left empty never receives the next item's value.
  QHash<QString, QList<qsizetype>> novas;
  for (const qsizetype i : *registros) {
    const QString& modelo = FLayoutIndexado.at(i);  // at(): no detach from LayoutArquivoTXT
    FLinhasTXT.append(modelo);
    QStringList ids = idsDaLinha(modelo);
    ids.removeDuplicates();
    for (const QString& id : ids) {
      // The entry is created even if the record has no placeholder, so the insert below then
      // replaces an earlier group's open records with an empty list.
      QList<qsizetype>& lista = novas[id];
      if (modelo.contains(kFimCampo)) lista.append(FLinhasTXT.size() - 1);
    }
  }
  for (auto it = novas.cbegin(); it != novas.cend(); ++it) FAbertasPorId.insert(it.key(), it.value());
}

// Puts a value into the open records of the current id. With the tag nNF and the value 10,
// "|NNF¨|SERIE¨" becomes "|10|SERIE¨": the "|" stays as separator and the "¨" goes. One call fills
// at most one placeholder in each record.
void TGerador::gtCampo(const QString& Tag, const QString& ConteudoProcessado) {
  if (GravarCamposTXT) CamposTXTGravados.append({IDNivel, Tag.trimmed()});
  if (LayoutArquivoTXT.isEmpty()) return;
  FLinhasTXTFechadas = FLinhasTXT.size();  // the legacy form rejoins every record with CR LF here
  const auto abertas = FAbertasPorId.find(IDNivel);
  if (abertas == FAbertasPorId.end()) return;
  const QString procurado = QLatin1Char('|') + Tag.toUpper() + kFimCampo;
  const QString marcador = QLatin1Char('|') + Tag.trimmed().toUpper() + kFimCampo;
  const QString valor = QLatin1Char('|') + ConteudoCampoTXT(ConteudoProcessado, Opcoes.QuebraLinha);
  QList<qsizetype>& linhas = *abertas;
  // k does not advance after a removal, since the next record has moved into its place.
  for (qsizetype k = 0; k < linhas.size();) {
    QString& linha = FLinhasTXT[linhas[k]];
    if (linha.toUpper().contains(procurado)) {
      const qsizetype p = linha.indexOf(marcador);
      if (p >= 0) linha.replace(p, marcador.size(), valor);
    }
    if (linha.contains(kFimCampo)) ++k;
    else linhas.removeAt(k);  // nothing left to fill in this record
  }
}

// Finishes the TXT records once all fields are written: drops the unused ones, empties the
// placeholders left over, puts in the document's ID and strips the bracketed ids.
void TGerador::gtAjustarRegistros(const QString& ID) {
  if (LayoutArquivoTXT.isEmpty()) return;
  const QSet<QString> modelos(LayoutArquivoTXT.cbegin(), LayoutArquivoTXT.cend());
  // Every placeholder of the layout, with how many times the layout holds it.
  QHash<QString, int> marcadores;
  for (QString modelo : std::as_const(LayoutArquivoTXT)) {
    // Each placeholder is cut from the copy once counted, so the next round finds the one after
    // it.
    for (;;) {
      const qsizetype barra = modelo.indexOf(QLatin1Char('|'));
      if (barra < 0) break;
      const qsizetype fim = modelo.indexOf(kFimCampo, barra);
      if (fim < 0) break;
      ++marcadores[modelo.mid(barra, fim - barra + 1)];
      modelo.remove(barra, fim - barra + 1);
    }
  }

  // Per id, the name of its first record, and the records that have fields:
  // a later record of a group (an optional part such as I05c, W04c, X25a)
  // that got only empty values is left out, as one nothing was written to.
  QHash<QString, QString> primeiroNome;
  QSet<QString> comCampos;
  for (const QString& modelo : std::as_const(LayoutArquivoTXT)) {
    const qsizetype fecha = modelo.indexOf(QLatin1Char('>'));
    if (!modelo.startsWith(QLatin1Char('<')) || fecha < 0) continue;
    const QString id = modelo.mid(1, fecha - 1).toUpper();
    // The name is what stands between the id and the first "|": "<B01>B|CUF¨" has the id B01 and
    // the name B.
    const QString nome = modelo.mid(fecha + 1).trimmed().section(QLatin1Char('|'), 0, 0).toUpper();
    if (!primeiroNome.contains(id)) primeiroNome.insert(id, nome);
    if (modelo.contains(kFimCampo)) comCampos.insert(id + QLatin1Char('|') + nome);
  }

  QStringList linhas;
  linhas.reserve(FLinhasTXT.size());
  for (QString linha : std::as_const(FLinhasTXT)) {
    // A layout record without placeholders also equals its model, but has nothing to fill and is
    // kept.
    if (linha.contains(kFimCampo) && modelos.contains(linha)) continue;  // a record nothing was written to
    const qsizetype doc = linha.indexOf(QLatin1String("^ID^"));
    if (doc > 0) linha.replace(doc, 4, ID);
    if (linha.contains(kFimCampo)) {
      // Placeholders never filled go empty: a placeholder's "|" is the last
      // one before its "¨", so each "¨" names at most one candidate.
      QHash<QString, int> usados;
      QString limpa;
      limpa.reserve(linha.size());
      qsizetype inicio = 0;
      qsizetype fim = linha.indexOf(kFimCampo);
      while (fim >= 0) {
        const qsizetype barra = linha.lastIndexOf(QLatin1Char('|'), fim);
        bool trocar = false;
        // A "|" before inicio belongs to a stretch already copied and must not be used again.
        if (barra >= inicio) {
          const QString m = linha.mid(barra, fim - barra + 1);
          const auto total = marcadores.constFind(m);
          // Just the placeholders of the layout are emptied, and no more often than the layout
          // holds them. A content such as "|ABC¨" that matches none of them is therefore kept.
          if (total != marcadores.cend() && usados[m] < *total) {
            ++usados[m];
            trocar = true;
          }
        }
        if (trocar) {
          limpa += QStringView(linha).mid(inicio, barra - inicio);
          limpa += QLatin1Char('|');
          inicio = fim + 1;
        }
        fim = linha.indexOf(kFimCampo, fim + 1);
      }
      limpa += QStringView(linha).mid(inicio);
      linha = limpa;
    }
    const qsizetype fecha = linha.indexOf(QLatin1Char('>'));
    if (fecha >= 0) {
      const QString id = linha.startsWith(QLatin1Char('<')) ? linha.mid(1, fecha - 1).toUpper() : QString();
      linha = linha.mid(fecha + 1).trimmed();
      const qsizetype barra = linha.indexOf(QLatin1Char('|'));
      const QString nome = barra < 0 ? QString() : linha.left(barra);
      bool vazio = barra >= 0;
      // A record counts as empty when nothing but separators follows its name, as in "I05C|||";
      // one without any "|" does not.
      for (qsizetype k = barra; vazio && k < linha.size(); ++k) vazio = linha[k] == QLatin1Char('|');
      // The first record of an id is kept even when empty; just the later ones that have fields in
      // the layout are dropped.
      if (vazio && comCampos.contains(id + QLatin1Char('|') + nome.toUpper()) &&
          primeiroNome.value(id) != nome.toUpper())
        continue;
      if (nome.size() > 2 && nome.compare(QLatin1String("NOTA FISCAL"), Qt::CaseInsensitive) != 0 &&
          !nome.back().isDigit()) {
        // The name opens the trimmed record, so its first occurrence is there.
        linha[nome.size() - 1] = nome.back().toLower();
      }
    }
    linhas.append(linha);
  }
  FLinhasTXT = linhas;
  // From here on every record ends in CR LF. The open positions are cleared because dropped
  // records have shifted them, so further fields need a new gtNivel.
  FLinhasTXTFechadas = FLinhasTXT.size();
  FAbertasPorId.clear();
}

QString TGerador::ArquivoFormatoTXT() const {
  QString texto;
  for (qsizetype i = 0; i < FLinhasTXT.size(); ++i) {
    texto += FLinhasTXT[i];
    // Records added since the last gtCampo or gtAjustarRegistros end in a lone CR.
    texto += i < FLinhasTXTFechadas ? QStringLiteral("\r\n") : QStringLiteral("\r");
  }
  return texto;
}

bool TGerador::SalvarArquivo(const QString& CaminhoArquivo, TvvnFormatoGravacao FormatoGravacao) {
  const QString texto = (FormatoGravacao == fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT()) + QStringLiteral("\r\n");
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves
  // an existing file untouched. XML is saved as UTF-8 and TXT as Windows-1252; failure raises, so
  // false is never returned.
  QSaveFile arquivo(CaminhoArquivo);
  if (!arquivo.open(QIODevice::WriteOnly) ||
      arquivo.write(FormatoGravacao == fgXML ? texto.toUtf8() : txt::ToCp1252(texto)) < 0 || !arquivo.commit()) {
    throw EVUVeDFeException(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                .arg(CaminhoArquivo, arquivo.errorString()));
  }
  return true;
}

}  // namespace dfe
