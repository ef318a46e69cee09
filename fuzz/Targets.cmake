# Every fuzz target: its source in fuzz/ and what it links; qnd_fuzz_prefix starts its name.
# The fuzz build makes libFuzzer programs of them; the normal build, replays of the same sources.
find_package(pugixml REQUIRED)

qnd_fuzz_target(MessageStream qnd_host)
qnd_fuzz_target(HeaderList qnd_host)
qnd_fuzz_target(EmbeddedScript qnd_host)
qnd_fuzz_target(MailHeader qnd_util)
qnd_fuzz_target(Escaping qnd_util pugixml::pugixml)
qnd_fuzz_target(StringFormat qnd_util)
qnd_fuzz_target(TimeText qnd_util)
qnd_fuzz_target(RegistryFile qnd_platform qnd_host_standin)
qnd_fuzz_target(Markup qnd_markup pugixml::pugixml)
qnd_fuzz_target(SettingsRecords qnd_protocol)

qnd_fuzz_target(BlockPage qnd_scanner)
qnd_fuzz_target(Pop3Notice qnd_scanner)
qnd_fuzz_target(SettingsStore qnd_scanner qnd_host_standin)
qnd_fuzz_target(EngineEvents qnd_scanner qnd_host_standin)
qnd_fuzz_target(UpdaterJournal qnd_scanner qnd_host_standin)

include(${PROJECT_SOURCE_DIR}/console/resources/ConsoleResources.cmake)
foreach(name ConsoleStateModel StatusPage)
    qnd_fuzz_target(${name} qnd_console qnd_markup)
    qnd_console_resources(${qnd_fuzz_prefix}${name})
endforeach()

# Through the stand-in host, with the component and the stand-in engine it loads.
foreach(name ConsoleMessages HttpFilter HttpRequest Pop3Filter ScanResultScript SmtpFilter SmtpQueue)
    qnd_fuzz_target(${name} qnd_host_standin)
    add_dependencies(${qnd_fuzz_prefix}${name} QndEng qnd_standin_engine)
    target_compile_definitions(${qnd_fuzz_prefix}${name} PRIVATE
        QND_ENGINE_LIBRARY="$<TARGET_FILE:QndEng>"
        QND_STANDIN_ENGINE="$<TARGET_FILE:qnd_standin_engine>")
endforeach()
