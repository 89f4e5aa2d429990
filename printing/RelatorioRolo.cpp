/*
 * Connects the report engine to the POS printers: one function resolves a printer name to a
 * section and its columns, the other prints the text through a print session.
 */
#include "printing/RelatorioRolo.h"

#include <stdexcept>

#include "platform/ini/IniFile.h"
#include "platform/report/Saidas.h"
#include "printing/ImpressoraPOS.h"
#include "shell/Settings.h"

// Accepts a section name or its queue path, ignoring case; the first match in file order wins. The
// output arguments stay untouched when false is returned.
bool SetorDaImpressoraRelatorio(const QString& impressora, QString& setor, int& colunas) {
  const QString nome = impressora.trimmed();
  if (nome.isEmpty()) return false;
  const ini::IniFile f(ArquivoImpressoras());
  for (const QString& secao : f.ReadSections()) {
    if (f.ReadString(secao, QStringLiteral("IMPRESSORA"), QString()).trimmed().isEmpty()) continue;
    if (secao.compare(nome, Qt::CaseInsensitive) == 0 || CaminhoImpressora(secao).compare(nome, Qt::CaseInsensitive) == 0) {
      setor = secao.toUpper();
      colunas = LerColunasImpressora(setor);
      return true;
    }
  }
  return false;
}

void InstalarImpressaoRelatorioRolo() {
  rpt::DefinirImpressoraRolo({
      .setor = SetorDaImpressoraRelatorio,
      .imprimir =
          [](const QString& setor, const QString& texto, int copias) {
            SessaoImpressao s(setor);
            // Raises the session's error before anything is sent.
            if (!s.Configurada())
              throw std::runtime_error(QStringLiteral("Erro Impressora POS: %1").arg(s.Erro()).toStdString());
            s.Imprimir(texto, copias);
          },
  });
}
