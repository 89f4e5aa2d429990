# Raw-data resources built into a program: kv_recurso_bruto(target NOME arquivo)
# turns the file into a source of the target (Qt's resource compiler), so the
# program reads its bytes by name with app::LerRecurso("NOME") wherever it is
# installed. A static library's resources reach every program that links it.
function(kv_recurso_bruto target nome arquivo)
  get_filename_component(_abs ${arquivo} ABSOLUTE)
  set_source_files_properties(${_abs} PROPERTIES QT_RESOURCE_ALIAS ${nome})
  qt_add_resources(${target} "kv_recurso_${nome}" PREFIX "/recursos" FILES ${_abs})
endfunction()
