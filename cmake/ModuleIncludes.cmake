# Every module of the project, as CheckIncludes.cmake tells them apart: a header belongs to the
# longest entry it starts with.
set(QM_MODULES
  engine/core engine/platform engine/render engine/input engine/physics engine/audio engine/ui
  engine/tween engine/storage engine/storage/Files.h engine/Engine.h engine/EngineConfig.h
  sdk analytics services framework data menus ads game endless story editor app tools)

# Records what target (the library of module folder `folder`) may include: its own folder,
# `extra`, and whatever the targets in ARGN may. With a folder, a build step checks the
# folder's includes against that before the library builds.
function(qm_module_includes target folder extra)
  set(allowed ${folder} ${extra})
  foreach(dep IN LISTS ARGN)
    get_property(more GLOBAL PROPERTY QM_INCLUDES_${dep})
    list(APPEND allowed ${more})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY QM_INCLUDES_${target} "${allowed}")
  if(NOT folder OR NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder})
    return()
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
    ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(JOIN allowed "," allowedText)
  list(JOIN QM_MODULES "," knownText)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DNAME=${folder} -DDIR=${PROJECT_SOURCE_DIR}/${folder}
      -DALLOWED=${allowedText} -DKNOWN=${knownText} -DSTAMP=${stamp}
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${folder}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
