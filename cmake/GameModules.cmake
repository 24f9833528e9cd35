# The game's subsystems, one library per folder so that a broken folder does not stop the
# others building. Order follows what builds on what.
function(qm_game_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/${name})
  set(src)
  if(EXISTS ${dir})
    qm_sources(src ${dir})
  endif()
  if(NOT src)
    # Keeps an empty subsystem linkable until its code arrives.
    set(src ${PROJECT_SOURCE_DIR}/cmake/EmptyModule.cpp)
  endif()
  add_library(game_${name} STATIC ${src})
  target_include_directories(game_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(game_${name} PUBLIC engine sdk nlohmann_json::nlohmann_json ${M_DEPS})
  target_compile_definitions(game_${name} PUBLIC QM_VERSION_NAME="${QM_VERSION_NAME}"
    QM_VERSION_CODE=${QM_VERSION_CODE} $<$<BOOL:${QM_DEV_BUILD}>:QM_DEV_BUILD=1>)
  qm_warnings(game_${name})
  qm_module_includes(game_${name} ${name} "" engine sdk ${M_DEPS})
endfunction()

qm_game_module(analytics)
# The localisation store reads its SQLite database at run time.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET GLOBAL sqlite3)
qm_game_module(services DEPS game_analytics PkgConfig::SQLITE3)
qm_game_module(framework DEPS game_services game_analytics)
# The content database is read through the sqlite3 C API.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
qm_game_module(data DEPS game_services game_analytics game_framework PkgConfig::SQLITE3)
qm_game_module(menus DEPS game_framework game_services game_data)
# Ads come before the play modes: hints, revives and the win screen ask for ads.
qm_game_module(ads DEPS game_menus game_framework game_services game_analytics)
qm_game_module(game DEPS game_ads game_menus game_data game_framework game_services)
# The endless run reuses the play's wrong mark and skin pictures.
qm_game_module(endless DEPS game_game game_ads game_menus game_data game_framework game_services)
# The story and stage lists open the game screen, which itself uses the menus' popups.
qm_game_module(story DEPS game_game game_ads game_menus game_data game_framework game_services)
qm_game_module(editor DEPS game_game game_data game_framework)

# Everything the executable needs, in one name.
add_library(game INTERFACE)
target_link_libraries(game INTERFACE game_editor game_story game_endless game_game game_ads game_menus game_data
  game_framework game_services game_analytics)
