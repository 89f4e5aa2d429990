#pragma once
// The writer behind every fiscal XML document: each field goes in with its
// layout rule (type, layout id, tag, minimum and maximum size, occurrence,
// description); the generator formats the value by type, checks the rule,
// lists each violation as a Portuguese alert line and appends the element.
// It never truncates, never raises on a rule violation and never reorders:
// the document is exactly the sequence of calls, and the writers decide
// success from ListaDeAlertas.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <initializer_list>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/Valor.h"

namespace dfe {

inline const QString kFormatoAlertaPadrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

enum TvvnFormatoGravacao : std::uint8_t { fgXML, fgTXT };

// A field's layout id or description, a QString or a writer's UTF-8
// literal: only the alerts read them, so a literal is converted when an alert
// names it, not for every field written. Lives for the call it is passed to.
class TTextoCampo {
 public:
  TTextoCampo() = default;
  TTextoCampo(const QString& s) : q_(&s) {}
  TTextoCampo(const char* s) : c_(s) {}
  QString Texto() const { return q_ ? *q_ : QString::fromUtf8(c_); }

 private:
  const QString* q_ = nullptr;
  const char* c_ = nullptr;
};

// Formatting and checking options of one generator.
class TGeradorOpcoes {
 public:
  QChar DecimalChar = QLatin1Char('.');
  bool SomenteValidar = false;  // check and alert fields without writing them (group tags are still written)
  bool IdentarXML = false;      // each group and field on its own line, CR LF after it
  int TamanhoIdentacao = 3;     // blanks per level
  bool RetirarEspacos = true;   // collapse runs of blanks in text content
  bool RetirarAcentos = true;
  bool SuprimirDecimais = false;  // whole decimal values without decimals
  bool TagVaziaNoFormatoResumido = true;  // <TAG/> rather than <TAG></TAG>
  QString FormatoAlerta = kFormatoAlertaPadrao;
  QString QuebraLinha;  // replaces line breaks inside text content

  // The current indentation level. Nothing resets it: a writer that reuses a
  // generator starts again from 0 only when it closed every group it opened.
  int NivelIdentacao() const { return FNivelIdentacao; }

 private:
  friend class TGerador;
  int FNivelIdentacao = 0;
};

class TGerador {
 public:
  using int16 = std::int16_t;

  QString ArquivoFormatoXML;  // the XML written so far; every write appends to it
  QString IDNivel;            // layout id of the last group tag, upper-cased
  QStringList ListaDeAlertas;
  QStringList LayoutArquivoTXT;  // the TXT record templates; empty: TXT mode off
  TGeradorOpcoes Opcoes;
  QString Prefixo;  // namespace prefix put before every tag name ("ns:")
  // Tag texts left out of the group path of the alerts, and tag texts that
  // lower the indentation one more level: "|entry|entry|", a tag text matching
  // when it begins with an entry (exact case). Empty matches nothing.
  QString FIgnorarTagNivel;
  QString FIgnorarTagIdentacao;

  // One element under its field rule; ocorrencias: 1 required (an empty
  // value still writes an empty element), 0 optional (left out when empty),
  // negative skips the field entirely.
  void wCampo(TvvnTipoCampo Tipo, const TTextoCampo& ID, const QString& TAG, int16 min, int16 max, int16 ocorrencias,
              const Valor& valor, const TTextoCampo& Descricao = {}, bool ParseTextoXML = true,
              const QString& Atributo = QString());
  // A start tag, or an end tag when TAG begins with "/"; TAG may carry
  // attribute text, and writers also pass the XML declaration here.
  void wGrupo(const QString& TAG, const QString& ID = QString(), bool Identar = true);
  // CNPJ (layout id ID1) or CPF (ID2), chosen by the number of digits.
  void wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF, bool obrigatorio,
                     bool PreencheZeros);
  // CNPJ / CPF of a party of country cPais (checked only for Brazil, 1058).
  void wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio);
  void wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio);
  // One alert line from FormatoAlerta; a blank Alerta adds nothing.
  void wAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Alerta);
  // Ready XML appended unchanged (a signed document, a protocol group).
  void wTexto(const QString& Texto);
  // Empties both texts, the alerts, IDNivel and the group path and goes back
  // to indentation level 0, keeping the options and the TXT layout: where a
  // writer's run starts, so a run that raised half-way leaves nothing behind.
  void Reiniciar();

  // TXT mode, active while LayoutArquivoTXT holds record templates such as
  // "<B14>   B14|CUF¨|AAMM¨" (layout id, record name, one "|TAG¨" per field).
  // gtNivel keeps the group's layout id in IDNivel and appends a copy of
  // every template of that id; gtCampo fills, in the records of the latest
  // group of IDNivel, the first placeholder of the tag; gtAjustarRegistros tidies the form at the
  // end (unfilled records dropped, the document id, placeholders emptied,
  // layout ids removed). The form is held as records, so a field costs the
  // work of the open records of its group, not of the whole text.
  void gtNivel(const QString& ID);
  void gtCampo(const QString& Tag, const QString& ConteudoProcessado);
  void gtAjustarRegistros(const QString& ID);
  // The TXT form as one text: each record closed by CR LF, except those
  // appended since the last field, which the legacy form closes by CR alone.
  QString ArquivoFormatoTXT() const;
  // Loads a layout text (one template per line; CR LF, CR or LF end a line).
  void CarregarLayoutTXT(const QString& Texto);

  // Recording mode: while on, every field handed to the TXT form is kept as
  // (IDNivel, tag), layout or not, so a layout can be checked against what
  // the writers actually write.
  bool GravarCamposTXT = false;
  QList<QPair<QString, QString>> CamposTXTGravados;

  // Writes ArquivoFormatoXML (UTF-8, as its declaration says) or
  // ArquivoFormatoTXT (Windows-1252) followed by a line break, replacing the
  // file whole; raises EVUVeDFeException when the file cannot be written.
  bool SalvarArquivo(const QString& CaminhoArquivo, TvvnFormatoGravacao FormatoGravacao = fgXML);

  // The group path that alerts show as %TAGNIVEL% ("<ide><NFref>").
  const QString& TagNivel() const { return FTagNivel; }

 private:
  struct Conteudo;
  Conteudo formatar(TvvnTipoCampo tipo, const Valor& valor, int& min, int& max, int ocorrencias,
                    const TTextoCampo& ID, const QString& TAG, const TTextoCampo& Descricao);
  // One line of the XML from its pieces, appended in place (a field or a
  // group is written thousands of times in a large document).
  void escreverLinha(std::initializer_list<QStringView> partes);

  QString FTagNivel;

  // The TXT form: records in order, the first FLinhasTXTFechadas of them
  // closed by CR LF, the rest by CR.
  QStringList FLinhasTXT;
  qsizetype FLinhasTXTFechadas = 0;
  // Records of the latest group of each layout id that still hold a placeholder.
  QHash<QString, QList<qsizetype>> FAbertasPorId;
  // The layout's templates per upper-cased id, for the layout last indexed.
  QStringList FLayoutIndexado;
  QHash<QString, QList<qsizetype>> FLayoutPorId;
  void indexarLayout();
};

}  // namespace dfe
