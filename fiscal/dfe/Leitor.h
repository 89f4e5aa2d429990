#pragma once
// The reader every fiscal document reader pulls its values through. It is no
// XML parser but a contract of substring searches that the readers rely on:
// rExtrai narrows the text to the n-th group of a tag (at a nesting level of
// its own numbering), rCampo reads a field of that group by tag and type,
// rAtributo an attribute. Absent groups and fields read empty or zero.
//
// Searches work on positions in the texts as they are (no upper-cased or
// cut copies), and reading the items of one group in order resumes where the
// previous item ended, so walking every item of a large document stays linear.
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/Valor.h"

namespace dfe {

class TLeitor {
 public:
  QString Arquivo;  // the whole document
  QString Grupo;    // the current group: what rCampo and rAtributo search
  bool FloatIsIntString = false;  // decimals as digit strings with implied decimals

  // Reads the file into Arquivo: a byte-order mark decides UTF-8 or UTF-16;
  // otherwise the encoding its XML declaration names, UTF-8 when none, and
  // Windows-1252 for a text that is no valid UTF-8. Line breaks become CR LF
  // and the text ends with one. Raises EVUVeDFeException when the file
  // cannot be read.
  bool CarregarArquivo(const QString& CaminhoArquivo);
  // The whole content of the stream, decoded by the same rule, line breaks unchanged.
  bool CarregarArquivo(QIODevice& Stream);

  // The item-th group that starts with "<TagInicio" and ends with
  // "</TagFim>" (TagFim blank: TagInicio), searched in the group of level
  // nivel - 1 (level 0 is Arquivo); stored in Grupo and as the group of
  // level nivel. Empty (and Grupo empty) when there is none. Levels 1 to 10;
  // another level raises std::out_of_range.
  QString rExtrai(int nivel, const QString& TagInicio, const QString& TagFim = QString(), int item = 1);
  // One field of Grupo (tags compared without regard to case). TAGparada:
  // a tag before which the field must stand. tcBoolStr, tcStrOrig, tcNumStr
  // and tcDe1 cannot be read and raise EVUVeDFeException; dates that are not
  // digits or impossible raise std::invalid_argument.
  Valor rCampo(TvvnTipoCampo Tipo, const QString& TAG, const QString& TAGparada = QString());
  // CNPJ, or CPF when CNPJ is blank.
  QString rCampoCNPJCPF(const QString& TAGparada = QString());
  // The value of an attribute in Grupo, at or after the first "Tag" when the
  // attribute also stands before it; empty when absent.
  QString rAtributo(const QString& Atributo, const QString& Tag = QString());
  // 1-based position of the last SubStr in S, 0 when none.
  static int PosLast(const QString& SubStr, const QString& S);

  void GroupStore() { FGroup.append(Grupo); }
  // Back to the last stored group (popping it when ARemoveLast), or to
  // Arquivo when none is stored.
  void GroupRestore(bool ARemoveLast = true);

 private:
  std::array<QString, 11> FNivel;
  QStringList FGroup;

  // Where the search for the next item of a walk resumes: after the
  // (item - 1)-th closing tag of TagFim in `fonte`. `fonte` keeps a shared
  // copy of the searched text, so an unchanged pointer means unchanged text.
  struct Retomada {
    QString fonte;
    QString tagFim;
    int item = 0;
    qsizetype posicao = 0;
  };
  std::array<Retomada, 11> FRetomada;
};

}  // namespace dfe
