DefLanguage       RUSSIAN.LNG
DefWindowSize     4000 3000
DefColWidths      10 3000 400 1 70 20 70 2 
EOF
DefWindowSize 1 1
