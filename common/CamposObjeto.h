#pragma once
// Ordered, typed field descriptions of a plain record, so one walk serves the
// query-row copy, the INI helpers and the JSON mapping of the companion
// program's records.
//
// A record derives from CamposObjeto and names its members in order:
//   void DescreverCampos(DescritorCampos& d) override {
//     d.campo("ID", FID);
//     d.campo("DESCRICAO", FDescricao);
//   }
// The description is taken afresh at each walk, so records copy safely.
#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <variant>

enum class TipoCampo { Inteiro, Booleano, Numero, Texto, DataHora };

struct CampoObjeto {
  QString nome;
  std::variant<int*, bool*, double*, QString*, QDateTime*> valor;
  TipoCampo tipo() const { return static_cast<TipoCampo>(valor.index()); }
};

class DescritorCampos {
 public:
  template <class T>
  void campo(const QString& nome, T& membro) {
    campos_.append(CampoObjeto{nome, &membro});
  }
  const QList<CampoObjeto>& campos() const { return campos_; }

 private:
  QList<CampoObjeto> campos_;
};

class CamposObjeto {
 public:
  virtual ~CamposObjeto() = default;
  virtual void DescreverCampos(DescritorCampos& d) = 0;

  // The fields in the order the record names them.
  QList<CampoObjeto> Campos() {
    DescritorCampos d;
    DescreverCampos(d);
    return d.campos();
  }
};

// JSON names: the field name without a leading "F", first letter in lower
// case (FDisplayId -> displayId). Dates are ISO 8601 texts.
QString NomeJsonCampo(const QString& nome);
nlohmann::json CamposParaJson(CamposObjeto& obj);
// Reads members matched without regard to case; absent or null members leave
// the field as it was; a member of the wrong kind raises std::runtime_error
// naming the field.
void CamposDeJson(CamposObjeto& obj, const nlohmann::json& j);
