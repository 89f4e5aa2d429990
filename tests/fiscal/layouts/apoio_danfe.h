#pragma once
// What the DANFE text tests share: a fixture that runs every case under the
// C locale and under a German one (decimal comma, thousands point, other
// month names), so no text may depend on the process locale; documents built
// field by field; an NF-e component that holds loaded documents.
#include <QLocale>
#include <QString>
#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "support/TestDatabase.h"

namespace kvtest {

// The locales every DANFE text test runs under.
inline const char* const kLocalidadesDANFe[] = {"C", "de_DE"};

class LocalidadeDANFeTest : public ProgramDirTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    antes_ = QLocale();
    const std::string nome = GetParam();
    QLocale::setDefault(QLocale(QString::fromStdString(nome)));
    // The C library's numbers too, where the system has the locale.
    if (nome != "C" && !std::setlocale(LC_ALL, (nome + ".UTF-8").c_str())) std::setlocale(LC_ALL, nome.c_str());
    if (nome == "C") std::setlocale(LC_ALL, "C");
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(antes_);
    ProgramDirTest::TearDown();
  }

 private:
  QLocale antes_;
};

inline dfe::Currency Cur(double v) { return dfe::Currency::DeDouble(v); }

// A document with one item of the given product code.
inline vvnNFe::TNFe DocumentoComItem() {
  vvnNFe::TNFe nfe;
  nfe.infNFe.Versao = 4.0;
  nfe.Ide.modelo = 55;
  vvnNFe::TDetCollectionItem& item = nfe.Det.Add();
  item.Prod.nItem = 1;
  item.Prod.cProd = QStringLiteral("123");
  item.Prod.xProd = QStringLiteral("PRODUTO");
  return nfe;
}

// The issuer (a food distributor) and the recipient (a pizzeria) of the
// fixture NF-e documents.
inline void EmitenteEDestinatario(vvnNFe::TNFe& n) {
  n.Emit.CNPJCPF = QStringLiteral("12345678000195");
  n.Emit.xNome = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS KESTROVA LTDA");
  n.Emit.IE = QStringLiteral("111222333444");
  n.Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
  n.Emit.EnderEmit.nro = QStringLiteral("100");
  n.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
  n.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
  n.Emit.EnderEmit.UF = QStringLiteral("SP");
  n.Emit.EnderEmit.CEP = 1310100;
  n.Emit.EnderEmit.fone = QStringLiteral("1133334444");
  n.Emit.CRT = vvnNFe::crtRegimeNormal;
  n.Dest.CNPJCPF = QStringLiteral("98765432000198");
  n.Dest.xNome = QStringLiteral("PIZZARIA BELLA NAPOLI LTDA");
  n.Dest.IE = QStringLiteral("555666777888");
  n.Dest.EnderDest.xLgr = QStringLiteral("AV PAULISTA");
  n.Dest.EnderDest.nro = QStringLiteral("1500");
  n.Dest.EnderDest.xCpl = QStringLiteral("LOJA 2");
  n.Dest.EnderDest.xBairro = QStringLiteral("BELA VISTA");
  n.Dest.EnderDest.xMun = QStringLiteral("SAO PAULO");
  n.Dest.EnderDest.UF = QStringLiteral("SP");
  n.Dest.EnderDest.CEP = 1311200;
}

// An NF-e component holding documents as its document set will.
class NFeComDocumentos : public vvnNFe::TVUVeNFe {
 public:
  using vvnNFe::TVUVeNFe::TVUVeNFe;
  std::vector<vvnNFe::TNFe> documentos;
  int QuantidadeDocumentos() const override { return static_cast<int>(documentos.size()); }
  const vvnNFe::TNFe* Documento(int i) const override {
    return i >= 0 && i < QuantidadeDocumentos() ? &documentos[static_cast<size_t>(i)] : nullptr;
  }
};

}  // namespace kvtest

#define KV_LOCALIDADES_DANFE(Suite) INSTANTIATE_TEST_SUITE_P(Localidades, Suite, ::testing::ValuesIn(kvtest::kLocalidadesDANFe))
