# The console component's resources: its string tables, markup templates and HTML page.
function(qnd_console_resources target)
    set(folder ${PROJECT_SOURCE_DIR}/console/resources)
    qnd_string_resources(${target} ${folder}/ConsoleStrings.txt)
    qnd_string_resources(${target} ${folder}/PanelStrings.txt)
    qnd_file_resource(${target} "#23" 9001 ${folder}/9001-PanelHelp.html)
    foreach(markup 9002-Page 9003-ThreatPanel 9004-ProtocolItem 9005-ServerStatus
                   9006-SignatureStats 9007-PanelHeader 9008-ProgressBar)
        string(SUBSTRING ${markup} 0 4 id)
        qnd_file_resource(${target} XAML ${id} ${folder}/${markup}.xaml)
    endforeach()
endfunction()
