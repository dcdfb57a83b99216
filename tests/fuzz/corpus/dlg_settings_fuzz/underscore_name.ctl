DefLanguage _______________________h.lng
DefWindowSize    20 70 20 70   20 70 20 70 20 
