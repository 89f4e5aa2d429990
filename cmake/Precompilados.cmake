# Precompiled headers: the Qt and standard headers nearly every unit reads
# (through our own headers), and GoogleTest for the tests. Each group is built
# once, by its first target, and reused by the others (REUSE_FROM), which
# compile with the same flags: the libraries and programs with the build
# type's optimisation, the tests without it (kv_testes_sem_otimizacao).
#
# ccache takes compilations with a precompiled header only with the sloppiness
# pch_defines,time_macros (set on its launcher in CMakeLists.txt) and
# -fpch-preprocess, added here.
option(KV_PCH "Precompiled headers for the Qt and GoogleTest headers" ON)

set(KV_PCH_QT
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QSet> <QString>
  <QStringList> <QTime> <QVariant> <QVector>
  <QDialog> <QGridLayout> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QPushButton> <QVBoxLayout> <QWidget>
  <algorithm> <functional> <map> <memory> <optional> <stdexcept> <string> <utility> <vector>)
set(KV_PCH_TESTES ${KV_PCH_QT} <gtest/gtest.h>)

# kv_precompilados(target group): the first target of a group builds its header,
# the others reuse it.
function(kv_precompilados target grupo)
  if(NOT KV_PCH)
    return()
  endif()
  get_property(_dono GLOBAL PROPERTY KV_PCH_DONO_${grupo})
  if(_dono)
    target_precompile_headers(${target} REUSE_FROM ${_dono})
  else()
    target_precompile_headers(${target} PRIVATE ${KV_PCH_${grupo}})
    set_property(GLOBAL PROPERTY KV_PCH_DONO_${grupo} ${target})
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# Test code builds fast and unoptimised; the libraries under test keep theirs.
function(kv_testes_sem_otimizacao target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()
