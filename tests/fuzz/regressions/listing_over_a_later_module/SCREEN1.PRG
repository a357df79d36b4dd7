? 'screen one'
