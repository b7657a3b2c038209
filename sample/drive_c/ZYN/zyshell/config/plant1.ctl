# Project control file of the sample project plant1
$ENV{'PROJ_NAME'} = 'plant1';
$ENV{'PROJ_FILE'} = 'C:\Projects\plant1\';
$ENV{'PROJ_ADDR'} = 'ZYNWS01';
1;
