// The monthly accounting export of a month of 5,000 NFC-e (plus 50
// cancellations) from the database: the whole run and each of its steps
// (queries and XML files with their summaries, the PDFs, the archive). Run by
// hand (bash bench/run.sh --operacoes --gtest_filter='ExportacaoContabilBench*');
// no test runs it and nothing here checks a time.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "fiscal/emission/ExportacaoContabil.h"
#include "fiscal/emission/apoio_cadastros_fiscais.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Timers.h"
#include "platform/zip/Zip.h"

namespace {

class ExportacaoContabilBench : public kvtest::CadastrosFiscaisTest {};

TEST_F(ExportacaoContabilBench, CincoMilNFCe) {
  app::setProgramDir(programDir());
  app::setEspera([](int) {});
  // 5,000 authorised NFC-e of November and 50 cancellations, each about 2 kB of XML.
  ExecutaSQLTexto(QStringLiteral(
      "delete from venda;"
      " insert into venda (ven_001, emp_001, tipofiscal, sit_001, ven_037, ven_038, ven_009, numero_cupom,"
      " nfce_contingencia, nfce_contingencia_enviada, empresa_emissao, xml_nfce, xml_nfce_cancelamento)"
      " select g, 1, 'NFCE', case when g > 5000 then 2 else 1 end,"
      " timestamp '2026-11-01' + (g * interval '8 minutes'), k, 10 + g % 90, g, false, false, 1,"
      " convert_to('<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\""
      " xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<infNFe Id=\"NFe' || k || '\" versao=\"4.00\"><ide><cUF>41</cUF><mod>65</mod><serie>1</serie><nNF>' || g ||"
      " '</nNF><dhEmi>2026-11-05T10:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><dest><xNome>CLIENTE ' || g ||"
      " '</xNome></dest><det nItem=\"1\"><prod><cProd>1</cProd><xProd>' || repeat('PIZZA GRANDE ', 100) ||"
      " '</xProd></prod></det><total><ICMSTot><vNF>' || (10 + g % 90) || '.50</vNF></ICMSTot></total></infNFe></NFe>"
      "</nfeProc>', 'UTF8'),"
      " case when g > 5000 then convert_to('<retEnvEvento>' || k || '</retEnvEvento>', 'UTF8') end"
      " from (select g, '41261147321586000150650010' || lpad(g::text, 18, '0') as k"
      "       from generate_series(1, 5050) g) s;"
      " analyze venda;"));
  TExportacaoContabil e;
  e.ano = 2026;
  e.mes = 11;
  e.FSomenteGerar = true;
  QElapsedTimer relogio;
  QStringList etapas;
  QList<qint64> tempos;
  e.progresso = [&](const QString& t) {
    etapas << t;
    tempos << relogio.nsecsElapsed();
  };
  relogio.start();
  ASSERT_TRUE(e.GerarDoBanco());
  const qint64 total = relogio.nsecsElapsed();
  std::printf("exportação contábil: %d arquivos, %d linhas emitidas, %d canceladas, total %.0f ms\n",
              e.arquivosGerados, e.CdsDados.RecordCount(), e.CdsCanc.RecordCount(), total / 1e6);
  for (int i = 0; i < etapas.size(); ++i)
    std::printf("  até \"%s\": %.0f ms\n", etapas[i].toUtf8().constData(), tempos[i] / 1e6);
  std::printf("  arquivo Notas: %lld kB, %d entradas\n",
              static_cast<long long>(QFileInfo(e.ArquivoZipNotas()).size() / 1024),
              static_cast<int>(arqzip::ListarEntradas(e.ArquivoZipNotas()).size()));
  // 5,000 authorised documents, and each cancelled one as its authorised XML
  // and its cancellation event.
  EXPECT_EQ(e.arquivosGerados, 5100);
}

}  // namespace
