@echo off
rem Runs after every turn: writes the webmap from the game database and
rem draws the map page where the web server serves it. Run it by hand or
rem from Task Scheduler: it needs cmd and the two programs beside it,
rem nothing else. The programs' input is NUL, so that a failure never waits
rem for a key, not even in a task that nobody sees.
rem
rem Usage: publish-webmap.cmd FOLDER-OF-CONFIG.TXT WEB-PAGE   (/?: help)
rem   FOLDER-OF-CONFIG.TXT  the folder with config.txt (and, by its name in
rem                         config.txt, the game database); only read
rem   WEB-PAGE              the page's file, such as D:\www\webmap.html, or
rem                         a folder the web server serves, which gets
rem                         webmap.html; or a web space's sftp:// or ftp://
rem                         URL (README.txt: "A rented website")
rem
rem Task Scheduler, every 15 minutes (one line, in a Command Prompt):
rem   schtasks /Create /SC MINUTE /MO 15 /TN "Quarrion webmap"
rem     /TR "\"C:\zelkor-generator\publish-webmap.cmd\" \"C:\Quarrion\saves\" \"D:\www\""
rem
rem The page is drawn beside the one it replaces and then renamed over it,
rem by zelkor-map-page itself: the web server sees the old page or the new
rem one, never half, and a failure leaves the old page and nothing else.
rem
rem Statuses: 0 the page at WEB-PAGE is the one this run drew; 2 wrong
rem arguments, no config.txt in the folder, no folder for the page, or a
rem WEB-PAGE that does not exist and does not end in .html or .htm; 3 a
rem program is missing beside this script; any other is the failed
rem program's own (README.txt lists them), and nothing was published. Those
rem are negative: test the status with
rem   if not %ERRORLEVEL%==0 ...
rem or with ||, not with "if errorlevel 1", which a negative one never meets.
rem
rem A script that runs it with call finds the status in ERRORLEVEL and in
rem PUBLISH_WEBMAP_STATUS: Wine's call turns every failed status into 1.
rem
rem Every run is logged, as a scheduled task shows no window: its start,
rem every line of both programs and of this script, and its end with the
rem status, each after its date and time (2026-12-13T20:36:29+01:00), go to
rem %LOCALAPPDATA%\Zelkor Generator\publish-webmap.log of the account that
rem runs it, or to the file that ZELKOR_LOG names (NUL: no log). Past 2 MB
rem it is started afresh and the old one kept as publish-webmap.old.log. The
rem console shows the same lines, as they come.
rem
rem Written for Windows' cmd and Wine's alike, for paths that hold blanks,
rem ( ) & ^ % and !: every path stands in double quotes, and nothing is
rem written in a bracketed block (Windows' cmd expands a whole block before
rem it runs it, so that a ")" in a path would end the block); no delayed
rem expansion (it would eat a "!"); no || after pushd (Wine's pushd leaves a
rem failed status behind); one way out, at :end.
setlocal EnableExtensions DisableDelayedExpansion
set "generator=%~dp0zelkor-generator.exe"
set "mappage=%~dp0zelkor-map-page.exe"
set "status=2"
rem The log, and the date and time of this script's own lines in it, which
rem zelkor-map-page gives: cmd's DATE and TIME follow the region's settings
rem and carry no offset from UTC.
set "log=%ZELKOR_LOG%"
if not defined log if defined LOCALAPPDATA set "log=%LOCALAPPDATA%\Zelkor Generator\publish-webmap.log"
if not defined log set "log=NUL"
rem Help, where admins look for it: nothing runs and nothing is logged.
if "%~1"=="/?" goto help
if /i "%~1"=="-h" goto help
if /i "%~1"=="--help" goto help
for %%L in ("%log%") do set "logFolder=%%~dpL"
if not exist "%logFolder%" mkdir "%logFolder%" 2>NUL
if not exist "%logFolder%" >&2 echo publish-webmap: cannot make the log's folder "%logFolder%"; this run is not logged
if not exist "%logFolder%" set "log=NUL"
set "ZELKOR_LOG=%log%"
set "stampFile=%TEMP%\publish-webmap-%RANDOM%.time"
if not defined TEMP set "stampFile=%logFolder%publish-webmap-%RANDOM%.time"
call :stamp
set "shownTarget=%~2"
call :shown
>>"%log%" echo %stamp% publish-webmap: started with "%~1" "%shownTarget%"
if "%~1"=="" goto usage
if "%~2"=="" goto usage
if not "%~3"=="" goto usage
rem Both paths made whole from where the script started, before pushd.
set "folder=%~f1"
set "target=%~2"
if not exist "%folder%\config.txt" goto noConfiguration
rem A web space's URL goes to zelkor-map-page as it is, which reads it.
set "page=%target%"
if /i "%target:~0,7%"=="sftp://" goto programs
if /i "%target:~0,6%"=="ftp://" goto programs
set "target=%~f2"
rem A folder, written with or without a trailing backslash, gets
rem webmap.html inside it; any other path names the page's file.
set "intoFolder="
if "%target:~-1%"=="\" set "intoFolder=yes"
if "%target:~-1%"=="\" set "target=%target:~0,-1%"
if exist "%target%\*" set "intoFolder=yes"
rem A name that is not there yet is a page only when it ends in .html or
rem .htm: a folder that does not exist yet would otherwise become a file of
rem its name, which IIS does not serve.
if defined intoFolder goto targetRead
if exist "%target%" goto targetRead
if /i "%target:~-5%"==".html" goto targetRead
if /i "%target:~-4%"==".htm" goto targetRead
goto noTarget
:targetRead
set "page=%target%"
if defined intoFolder set "page=%target%\webmap.html"
for %%I in ("%page%") do set "pageFolder=%%~dpI"
if not exist "%pageFolder%*" goto noPageFolder
:programs
set "status=3"
if not exist "%generator%" goto noGenerator
if not exist "%mappage%" goto noMapPage
pushd "%folder%"
"%generator%" <NUL
set "status=%ERRORLEVEL%"
if not "%status%"=="0" goto generatorFailed
"%mappage%" --output "%page%" <NUL
set "status=%ERRORLEVEL%"
if not "%status%"=="0" goto mapPageFailed
set "status=0"
goto leaveFolder

:noConfiguration
call :stamp
>&2 echo publish-webmap: no config.txt in "%folder%"
>>"%log%" echo %stamp% publish-webmap: no config.txt in "%folder%"
goto usage

:noTarget
call :stamp
>&2 echo publish-webmap: "%target%" does not exist: create the folder first, or name the page with .html at its end
>>"%log%" echo %stamp% publish-webmap: "%target%" does not exist: create the folder first, or name the page with .html at its end
goto usage

:noPageFolder
call :stamp
>&2 echo publish-webmap: no folder "%pageFolder%" for the page
>>"%log%" echo %stamp% publish-webmap: no folder "%pageFolder%" for the page
goto usage

:noGenerator
call :stamp
>&2 echo publish-webmap: zelkor-generator.exe is not beside this script, in "%~dp0"
>>"%log%" echo %stamp% publish-webmap: zelkor-generator.exe is not beside this script, in "%~dp0"
goto end

:noMapPage
call :stamp
>&2 echo publish-webmap: zelkor-map-page.exe is not beside this script, in "%~dp0"
>>"%log%" echo %stamp% publish-webmap: zelkor-map-page.exe is not beside this script, in "%~dp0"
goto end

:generatorFailed
call :stamp
>&2 echo publish-webmap: zelkor-generator ended with status %status%; nothing was published
>>"%log%" echo %stamp% publish-webmap: zelkor-generator ended with status %status%; nothing was published
goto leaveFolder

:mapPageFailed
call :stamp
set "shownTarget=%page%"
call :shown
>&2 echo publish-webmap: zelkor-map-page ended with status %status%; nothing was published to "%shownTarget%"
>>"%log%" echo %stamp% publish-webmap: zelkor-map-page ended with status %status%; nothing was published to "%shownTarget%"
goto leaveFolder

:usage
call :stamp
>&2 echo usage: publish-webmap.cmd FOLDER-OF-CONFIG.TXT WEB-PAGE
>>"%log%" echo %stamp% usage: publish-webmap.cmd FOLDER-OF-CONFIG.TXT WEB-PAGE
goto end

:help
echo usage: publish-webmap.cmd FOLDER-OF-CONFIG.TXT WEB-PAGE
echo Writes the webmap from the game database that config.txt in
echo FOLDER-OF-CONFIG.TXT names, then draws the map page at WEB-PAGE: a file, a
echo folder (which gets webmap.html), or a web space's sftp://USER@HOST/PATH or
echo ftp://USER@HOST/PATH (the password in %%USERPROFILE%%\_netrc, never in the URL).
echo.
echo Statuses: 0 the page at WEB-PAGE is this run's; 2 wrong arguments; 3 a
echo program is missing beside this script; any other is the failed program's
echo own, and nothing was published. A Command Prompt shows a status in
echo %%ERRORLEVEL%% as it is (-2); Task Scheduler's Last Run Result shows it in
echo hex (0xFFFFFFFE for -2). Test it with: if not %%ERRORLEVEL%%==0 ...
echo README.txt lists every status.
echo Log of every run, kept in:
echo   "%log%"
echo (ZELKOR_LOG names another file; ZELKOR_LOG=NUL keeps none.)
endlocal & set "PUBLISH_WEBMAP_STATUS=0" & exit /b 0

:leaveFolder
popd

:end
call :stamp
>>"%log%" echo %stamp% publish-webmap: ended with status %status%
endlocal & set "PUBLISH_WEBMAP_STATUS=%status%" & exit /b %status%

:shown
rem Sets shownTarget, a web space's URL, as the log and the console may show
rem it: a password written in it ("USER:PASSWORD@HOST", which
rem zelkor-map-page refuses) as "USER:***@HOST", up to the last "@" (a path
rem with an "@" in it is shown from there). Anything else is left as it is.
rem The status is left as it was.
if not defined shownTarget goto :eof
set "shownRest=%shownTarget:*://=%"
if "%shownRest%"=="%shownTarget%" goto :eof
set "shownTail=%shownRest:*@=%"
if "%shownTail%"=="%shownRest%" goto :eof
set "shownUserInfo="
for /f "tokens=1 delims=@" %%U in ("%shownRest%") do set "shownUserInfo=%%U"
if not defined shownUserInfo goto :eof
set "shownUserWithout=%shownUserInfo::=%"
if "%shownUserWithout%"=="%shownUserInfo%" goto :eof
set "shownUser="
for /f "tokens=1 delims=:" %%V in ("%shownUserInfo%") do set "shownUser=%%V"
for /f "tokens=1 delims=:" %%S in ("%shownTarget%") do set "shownScheme=%%S"
set "shownHost=%shownTail%"
:shownNextAt
set "shownTail=%shownHost:*@=%"
if "%shownTail%"=="%shownHost%" goto shownLastAt
set "shownHost=%shownTail%"
goto shownNextAt
:shownLastAt
set "shownTarget=%shownScheme%://%shownUser%:***@%shownHost%"
goto :eof

:stamp
rem Sets stamp to the date and time now; cmd's own where the program is
rem missing. The status is left as it was.
set "stamp="
if /i "%log%"=="NUL" goto :eof
if exist "%mappage%" "%mappage%" --log-time <NUL >"%stampFile%" 2>NUL
if exist "%stampFile%" set /p stamp=<"%stampFile%"
if exist "%stampFile%" del "%stampFile%"
if not defined stamp set "stamp=%DATE% %TIME%"
goto :eof
