# Link needs of the framework's platform half beyond host and the core.
find_package(nlohmann_json REQUIRED)
target_link_libraries(vexa PUBLIC nlohmann_json::nlohmann_json)
